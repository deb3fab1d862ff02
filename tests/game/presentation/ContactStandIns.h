#pragma once
// Test-only stand-ins for the classes the sub-colliders forward to and that do not exist yet
// (the shell-fish's main behaviour). Each is registered under the real class's name and records
// every contact call it gets. When a real class lands, StandInsAreRegistered fails: delete its
// stand-in here.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/GameComponent.h"

#include <string>
#include <vector>

namespace StandInNames
{
inline constexpr char ShellFishMain[] = "ShellFishMain";
} // namespace StandInNames

namespace qwtest
{

struct ContactCall
{
    std::string Target; // the stand-in's class name
    char Kind = 0;      // 'E'nter, 'S'tay or 'X' exit
    const Collision3D* Other = nullptr;

    bool operator==(const ContactCall&) const = default;
};

// Every call of every stand-in, in order.
std::vector<ContactCall>& ContactCalls();

template <const char* Name> class ContactStandIn : public GameComponent<ContactStandIn<Name>, Name>
{
public:
    void OnCollisionEnter(Collision3D* other) override { ContactCalls().push_back({Name, 'E', other}); }
    void OnCollisionStay(Collision3D* other) override { ContactCalls().push_back({Name, 'S', other}); }
    void OnCollisionExit(Collision3D* other) override { ContactCalls().push_back({Name, 'X', other}); }
};

// Whether the registry's entry under each stand-in's name is the stand-in; the first name that
// is not in out.
bool StandInsAreRegistered(std::string& out);

} // namespace qwtest
