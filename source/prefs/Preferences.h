#pragma once

#include <string>

/** Per-user integer preferences shared by every instance on the machine: one
    JSON object in <user application data>/Gloamery/Lamentine_pref.json.
    Message thread only. */

extern const char* const prefFolder;
extern const std::string prefFileName;

/** The preferences file's full path; touches nothing on disk. */
std::string getPreferencesPath();

/** True, with `value` set, when `key` holds a number (true/false read 1/0,
    fractions truncate); false otherwise, with `value` left alone. Creates the
    folder and an empty file when they are missing. */
bool readPreference (const std::string& key, int& value);

/** Stores `value` under `key`, keeping every other preference. The file is
    replaced whole and at once, so an interrupted write never leaves it
    emptied or half-written. */
void writePreference (const std::string& key, int value);
