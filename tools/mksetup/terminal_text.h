// How mksetup shows names and paths on a terminal: UTF-8, the system's own
// separator, and nothing that could end a line or steer the terminal.
#pragma once
#include <filesystem>
#include <string>

// `text` with every control character (C0, DEL, and C1 as UTF-8) written as
// \xNN, so a name in a message cannot end the line or steer the terminal.
std::string EscapedForTerminal(const std::string& text);
// A path in UTF-8 with '/' between folders: how mksetup reads names below a
// folder and shows paths in messages.
std::string Utf8Of(const std::filesystem::path& path);
// A path as the extraction core writes it ('\' between folders) as mksetup
// shows it: with the system's own separator, control characters escaped.
std::string ShownPath(const char* corePath);
