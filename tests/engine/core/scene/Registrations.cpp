// The test-only classes of the scene tests, registered as game classes are.
#include "engine/core/components/Registration.h"
#include "tests/engine/core/scene/SceneProbes.h"

using scenetest::FieldProbe;
using scenetest::LinkProbe;
REGISTER_COMPONENT(FieldProbe);
REGISTER_COMPONENT(LinkProbe);
