#include "tests/game/presentation/ContactStandIns.h"

#include "engine/core/components/Registration.h"

namespace qwtest
{

using ShellFishMainStandIn = ContactStandIn<StandInNames::ShellFishMain>;

REGISTER_COMPONENT(ShellFishMainStandIn);

std::vector<ContactCall>& ContactCalls()
{
    static std::vector<ContactCall> calls;
    return calls;
}

namespace
{
template <typename S> bool Registered(std::string& out)
{
    const ComponentTypeInfo* info = ComponentRegistry::Find(S::ClassTypeId);
    // Finding an entry is not enough: another class can hold the name, so the Create functions are
    // compared to tell them apart.
    if (info && info->Create == &S::Create)
        return true;
    out = S::ClassName;
    return false;
}
} // namespace

bool StandInsAreRegistered(std::string& out)
{
    return Registered<ShellFishMainStandIn>(out);
}

} // namespace qwtest
