/*
 * Turns SaverSettings into "name=value" lines and applies one such pair to a SaverSettings. A
 * table of member pointers to the boolean fields drives both directions, so each boolean needs one
 * row; the three numbers and the resolution are handled by name. applySetting returns false with a
 * one-line reason in *problem for a pair without '=', an unknown name or a value outside its
 * field's range.
 */
#include "app/setting_pairs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Member pointer, so one row reads and writes the same field of any SaverSettings.
struct BoolField {
    const char* name;
    bool SaverSettings::*field;
};

const BoolField boolFields[] = {
    {"showFrameRate", &SaverSettings::showFrameRate},     {"showClock", &SaverSettings::showClock},
    {"analogClock", &SaverSettings::analogClock},         {"clock24Hours", &SaverSettings::clock24Hours},
    {"largeClock", &SaverSettings::largeClock},           {"showCalendar", &SaverSettings::showCalendar},
    {"russianCalendar", &SaverSettings::russianCalendar}, {"mouseMoveEnds", &SaverSettings::mouseMoveEnds},
};
const int boolFieldCount = sizeof boolFields / sizeof boolFields[0];

// Exactly these four spellings; "TRUE" or "yes" fails and the caller's field is left unchanged.
bool parseBool(const char* text, bool* value) {
    if (strcmp(text, "true") == 0 || strcmp(text, "1") == 0) {
        *value = true;
        return true;
    }
    if (strcmp(text, "false") == 0 || strcmp(text, "0") == 0) {
        *value = false;
        return true;
    }
    return false;
}

// Plain decimal only: no sign, no spaces, no trailing text, nothing past 32 bits.
bool parseUint32(const char* text, uint32_t* value) {
    // strtoull skips leading spaces and takes a sign, so a leading digit is required here first.
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long number = strtoull(text, &end, 10);
    // errno catches overflow of unsigned long long; the bound catches values between 2^32 and that
    // limit; *end catches trailing text such as "5x".
    if (errno != 0 || *end != '\0' || number > 0xFFFFFFFFull) return false;
    *value = (uint32_t)number;
    return true;
}
}  // namespace

std::string describeSettings(const SaverSettings& s) {
    std::string text;
    char line[64];
    for (int i = 0; i < boolFieldCount; i++) {
        snprintf(line, sizeof line, "%s=%s\n", boolFields[i].name, s.*boolFields[i].field ? "true" : "false");
        text += line;
    }
    snprintf(line, sizeof line, "reservedValue=%u\nresolutionIndex=%u\nidleMinutes=%u\n", s.reservedValue,
             s.resolutionIndex, s.idleMinutes);
    text += line;
    // Width 0 is the desktop row of the resolution table.
    if (s.resolutionWidth() == 0)
        snprintf(line, sizeof line, "resolution=desktop\n");
    else
        snprintf(line, sizeof line, "resolution=%dx%d\n", s.resolutionWidth(), s.resolutionHeight());
    return text + line;
}

bool applySetting(SaverSettings* s, const char* pair, std::string* problem) {
    const char* equals = strchr(pair, '=');
    if (!equals) {
        *problem = std::string("expected name=value, got \"") + pair + "\"";
        return false;
    }
    // Text before the first '='; the value may itself contain '='.
    std::string name(pair, equals - pair);
    const char* value = equals + 1;
    for (int i = 0; i < boolFieldCount; i++) {
        if (name != boolFields[i].name) continue;
        // parseBool writes the field only on success.
        if (parseBool(value, &(s->*boolFields[i].field))) return true;
        *problem = name + " must be true, false, 1 or 0, not \"" + value + "\"";
        return false;
    }
    uint32_t number = 0;
    if (name == "resolutionIndex") {
        if (parseUint32(value, &number) && number < RESOLUTION_COUNT) {
            s->resolutionIndex = number;
            return true;
        }
        *problem = "resolutionIndex must be 0 to " + std::to_string(RESOLUTION_COUNT - 1) + ", not \"" +
                   value + "\"";
        return false;
    }
    if (name == "idleMinutes") {
        if (parseUint32(value, &number) && number >= 1 && number <= IDLE_MINUTES_MAX) {
            s->idleMinutes = number;
            return true;
        }
        *problem = "idleMinutes must be 1 to " + std::to_string(IDLE_MINUTES_MAX) + ", not \"" + value + "\"";
        return false;
    }
    if (name == "reservedValue") {
        if (parseUint32(value, &number)) {
            s->reservedValue = number;
            return true;
        }
        *problem = std::string("reservedValue must be 0 to 4294967295, not \"") + value + "\"";
        return false;
    }
    *problem = "unknown setting \"" + name + "\"";
    return false;
}
