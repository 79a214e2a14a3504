// The languages a user chooses between: the rows of the language table (which
// languages' files are installed) and the interface language of the messages.
#pragma once
#include <cstdint>

// The rows of every language table, in this order: German, English, and
// "_??" for every further language.
inline constexpr char kGermanSuffix[] = "_DE";
inline constexpr char kEnglishSuffix[] = "_US";
inline constexpr char kOtherLanguagesSuffix[] = "_??";

// The words that name the rows on a command line and in the install log.
inline constexpr int kLanguageRowCount = 3;
inline constexpr const char* kLanguageWords[kLanguageRowCount] = {"de", "us", "other"};

struct LanguageEntry {
  const char* suffix;        // follows the stem in a file name: "_DE", "_US", "_??"; nullptr ends the table
  std::int16_t checkBoxId;   // the row's check box in the setup dialog
  std::int16_t selected;     // nonzero: the user wants this language
};

// The interface language: 0 before the dialog opens, then one of these.
inline constexpr std::int32_t kUiEnglish = 1;
inline constexpr std::int32_t kUiGerman = 2;
