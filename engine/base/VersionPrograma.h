// The program's version, as its text and as the number the web services are told and the files
// that need a newer program compare against.
#pragma once

// The program version text.
inline constexpr char kVersionPrograma[] = "2.72.b";
// The program version read as a number: the text times 100, plus 0.5, truncated (272).
int Get_Version_Number();
