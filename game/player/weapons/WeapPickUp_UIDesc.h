#pragma once
// What the weapon wheel shows for a weapon: the slot image's texture file name and the
// description shown while its slot is hovered. Data only, on a weapon prefab's root.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <string>

namespace ComponentNames
{
inline constexpr char WeapPickUp_UIDesc[] = "WeapPickUp_UIDesc";
}

class WeapPickUp_UIDesc : public GameComponent<WeapPickUp_UIDesc, ComponentNames::WeapPickUp_UIDesc>
{
public:
    // "ImgName", "Desc" after "Active".
    static void BuildFields();

    const std::string& GetImgName() const { return ImgName; }
    void SetImgName(const std::string& name) { ImgName = name; }
    const std::string& GetDesc() const { return Desc; }
    void SetDesc(const std::string& text) { Desc = text; }

    std::string Desc;
    std::string ImgName;
};
