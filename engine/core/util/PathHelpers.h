#pragma once

#include <string>

// Small path helpers for the loaders. Paths use either separator, '\' as scene files write
// them or '/', and come back in the form they went in.

// The part after the last '/' or '\' (the whole path when it has neither). length -1 means the
// path is zero-terminated; otherwise only its first length characters count. A null path gives
// the empty text.
std::string PathFileName(const char* path, int length = -1);
std::string PathFileName(const std::string& path);

// The path up to and including its last '/' or '\'; empty when it has neither.
std::string PathDirectory(const std::string& path);

// The path with its extension replaced: everything up to and including the last '.' of the
// file name, then the new extension. A name without '.' gets one first. Only a '.' after the
// last separator counts, so "Assets\my.dir\file" becomes "Assets\my.dir\file.mtl", not
// "Assets\my.mtl".
std::string PathReplaceExtension(const std::string& path, const std::string& extension);
