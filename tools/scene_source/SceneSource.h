#pragma once
// The readable form of scene and prefab files, and its translation into the file format with
// the names hashed, depths and tabs written out and CR LF line ends, and back.
//
// Readable form (two spaces of indentation per level; blank lines and "//" lines are skipped):
//
//     render VRS                   optional render-settings header, its lines in file order:
//       ambient 0.2 0.2 0.2        ambient, background, sky, shadowarea, shadowmap, and for VRS
//       ...                        also scrolltexture, tilesize, scrollspeed, scrollcolor
//     object DemoRoot              an object; children are indented one level below it
//       position 0 0 1             optional, before the components: position, scale, rotation
//       component Audio            a component of a registered class
//         Active = 1               "field name = value", the value kept byte for byte
//       component #1616125107 Probe    a class the game does not register: its id and name text,
//         #2338845032 = Target         and its fields by hash
//       object ChildA
//
// Values are not interpreted; a field name the class does not have, an unknown class name or a
// line out of place is refused with "<source>:<line>: " and the reason.

#include <string>
#include <string_view>

namespace scenesource
{

struct Result
{
    bool Ok = false;
    std::string Text;  // the translation when Ok
    std::string Error; // "<source>:<line>: reason" otherwise
};

// Readable form to scene text. The field tables must be built (ComponentRegistry::BuildFieldTables).
Result Compile(std::string_view readable, const std::string& sourceName = "source");

// Scene text to readable form. Refused when the readable form would not give the same bytes
// back (a layout the writer never makes, or a field hash unknown to its class).
Result Decompile(std::string_view sceneText, const std::string& sourceName = "scene");

} // namespace scenesource
