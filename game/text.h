// text.h: the string type of every text the game shows.
//
// Texts are UTF-16 because the Windows wide-character calls take UTF-16.
// std::u16string is UTF-16 on every platform: on Windows char16_t has the
// size and representation of wchar_t, so ui/ hands the code units to the
// wide calls as they are, and the native tests compare the very code units
// the Windows program shows (std::wstring would be UTF-32 on Linux and
// could hide a difference).
#pragma once

#include <string>

using GameText = std::u16string;
