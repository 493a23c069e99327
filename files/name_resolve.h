#pragma once
#include <string>
#include <string_view>

// The line editor types every letter as a capital, so a typed name finds its file
// whatever the case on disk: each component of the path becomes the entry of its
// directory that matches it ignoring case (the exact spelling first; among several
// others the first in byte order): directories where a directory is needed; for
// the last component a file before a directory.
// From the first component that matches nothing on, the typed spelling stays, so
// a new file is created under the name as typed.
std::string resolve_name(std::string_view typed);
