// The application's settings: section VELKSD of "velksd.ini", read at
// start-up, looked up where they are used, DEFAULTFILE written back at exit.
#pragma once

#include <string>
#include <string_view>

#include "platform/ini.h"

namespace designio {

inline constexpr std::string_view kIniFile = "velksd.ini";
inline constexpr std::string_view kIniSection = "VELKSD";

inline constexpr std::string_view kKeyDefaultFile = "DEFAULTFILE";
inline constexpr std::string_view kKeyTimeScreenSaver = "TIMESCREENSAVER";
inline constexpr std::string_view kKeyAllowSound = "ALLOWSOUND";
inline constexpr std::string_view kKeyIndent = "INDENT";
inline constexpr std::string_view kKeyCabFile = "CABFILE";
inline constexpr std::string_view kKeyLocalGetList = "LOCALGETLIST";
inline constexpr std::string_view kKeyEncoding = "ENCODING";
inline constexpr std::string_view kKeyLineEnd = "LINEEND";
inline constexpr std::string_view kKeyFunctionName = "FUNCTIONNAME";
inline constexpr std::string_view kKeyProfile = "PROFILE";
inline constexpr std::string_view kKeyTable = "TABLE";

// Indentation wider than this is cut (no string of the language is longer).
inline constexpr long kMaxIndent = 65535;

// DEFAULTFILE, blanks removed at both ends; "noname" when absent.
std::string defaultFile(const platform::Ini& ini);
// TIMESCREENSAVER in seconds; 0 or less (also a value that is not a number)
// means the screen saver is off.
double timeScreenSaver(const platform::Ini& ini);
// ALLOWSOUND: true only for YES in any case.
bool allowSound(const platform::Ini& ini);
// INDENT as a count of blanks (0 for 0, negative values and non-numbers).
long indentWidth(const platform::Ini& ini);
// CABFILE: the header file's name, "cab.txt" when absent.
std::string cabFile(const platform::Ini& ini);
// LOCALGETLIST: true only for YES in any case.
bool localGetList(const platform::Ini& ini);
// ENCODING: true (UTF-8 code) for UTF8 or UTF-8 in any case; any other value,
// and none, gives code page 437.
bool utf8Code(const platform::Ini& ini);
// LINEEND: true (LF line ends) for LF in any case; any other value, and
// none, gives CR LF.
bool lfLineEnds(const platform::Ini& ini);

// FUNCTIONNAME, blanks removed at both ends: the generated function's name,
// or FILE (the design file's name); "" when absent.
std::string functionNameSetting(const platform::Ini& ini);
// PROFILE: true for HARBOUR in any case (UTF-8, LF and box.ch frames).
bool harbourProfile(const platform::Ini& ini);

// TABLE, blanks removed at both ends: the table the designer's F6 lists;
// "" when absent.
std::string tableSetting(const platform::Ini& ini);
// Sets TABLE, adding the key when the file lacks it; without a loaded file
// nothing is kept.
void setTableSetting(platform::Ini& ini, std::string_view table);

// The start-up load: INILOAD("velksd.ini", "VELKSD").
platform::Result<platform::Ini> loadConfig(platform::Files& files);
// The exit save: DEFAULTFILE set to `fileName` (when the file has that key)
// and written into the file as it is on disk now (see platform::iniwrite).
// Fails when the file could not be read or written, or when the name cannot
// be stored (it holds "#" or a line end; the file is left as it was).
platform::FileResult saveConfig(platform::Files& files, platform::Ini& ini, std::string_view fileName);

// The header file named by CABFILE, read whole, its lines ended with CR LF
// (a line feed alone gets a carriage return); "" when there is no such file.
// Fails with the reason when the file exists and cannot be read whole.
platform::Result<std::string> readHeader(platform::Files& files, const platform::Ini& ini);

}  // namespace designio
