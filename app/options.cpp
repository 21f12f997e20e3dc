/*
 * Reads the full-screen run's long options against one table of rows, each giving an option's
 * name, how its value is read, its help line and the callback that stores it. takeOption splits a
 * "--" word into name and value, finds the row (trying a "no-" prefix for switches) and checks the
 * value by the row's kind. Settings options are only recorded in RunOptions::settingValue by row
 * position; applyRunOptions later puts them over the loaded settings. Run options write RunOptions
 * fields at once. The same table builds the help text and the list of forms shown in error lines.
 */
#include "app/options.h"

#include <cstdlib>
#include <sstream>

#include "app/frame_budget.h"
#include "app/setting_choices.h"

#ifndef LUMIVANE_VERSION
// Used when the build defines no version; versionText then prints "lumivane unknown".
#define LUMIVANE_VERSION "unknown"
#endif

// The kind decides both which value syntax takeOption accepts and the form optionForm shows for
// the row.
enum OptionKind {
    OPTION_CHOICE,  // --name=VALUE, one of the row's values; the value's index
    OPTION_SWITCH,  // --name (1) or --no-name (0)
    OPTION_ACTION,  // --name alone
    OPTION_SIZE,    // --name alone (the row's default) or --name=WIDTHxHEIGHT
    OPTION_NUMBER,  // --name=N, plain decimal from 0 to the row's values (its largest)
    OPTION_SHARE,   // --name=F, a decimal fraction from 0 to the row's values, in millionths
    OPTION_NAME,    // --name=TEXT, any text but an empty one
    OPTION_TIME,    // --name alone (the default time) or --name=F as OPTION_SHARE, but above 0
};

// Any callback may be null; takeOption calls those present in the order text, setting, run. For
// OPTION_NUMBER, OPTION_SHARE and OPTION_TIME, values holds the largest accepted number as decimal
// text, read with atoi.
struct OptionRow {
    const char* name;
    OptionKind kind;
    const char* values;  // OPTION_CHOICE: "one|two|three"; OPTION_SIZE: the default size
    const char* help;
    // Not called while parsing: applyRunOptions calls it later with the recorded index, after the
    // file's settings are loaded.
    void (*setting)(SaverSettings* settings, int32_t value);          // settings options, put over the file
    // OPTION_SIZE passes width and height; every other kind leaves second at 0.
    void (*run)(RunOptions* options, int32_t first, int32_t second);  // options of the run itself
    void (*text)(RunOptions* options, const std::string& text);       // OPTION_NAME's
};

// The choice options' values come in the order of their enums.
static void setClock(SaverSettings* s, int32_t value) {
    applyClockChoice((ClockChoice)value, s);
}
static void setClockSize(SaverSettings* s, int32_t value) {
    // Only the index equal to CLOCK_LARGE gives the large clock; any other index gives the small
    // one.
    s->largeClock = value == CLOCK_LARGE;
}
static void setCalendar(SaverSettings* s, int32_t value) {
    applyCalendarChoice((CalendarChoice)value, s);
}
static void setFrameRate(SaverSettings* s, int32_t value) {
    s->showFrameRate = value != 0;
}
static void setMouseEnds(SaverSettings* s, int32_t value) {
    s->mouseMoveEnds = value != 0;
}
static void askWindow(RunOptions* o, int32_t width, int32_t height) {
    o->window = true;
    o->windowWidth = width;
    o->windowHeight = height;
}
static void askFrameCap(RunOptions* o, int32_t framesPerSecond, int32_t) {
    o->maxFramesPerSecond = framesPerSecond;
}
static void askCpuBudget(RunOptions* o, int32_t millionths, int32_t) {
    // Example: "--cpu-budget=0.3" arrives as 300000 millionths and becomes 0.3.
    o->cpuBudget = millionths / 1e6;
}
static void askIdleWatch(RunOptions* o, int32_t millionths, int32_t) {
    o->idleWatch = true;
    // "--idle" without a value arrives as 0, so idleMinutes stays 0 and runCommandLine's
    // idleMilliseconds falls back to the settings file.
    o->idleMinutes = millionths / 1e6;
}
static void askOutput(RunOptions* o, const std::string& name) {
    o->outputName = name;
}
static void askHelp(RunOptions* o, int32_t, int32_t) {
    o->action = OPTIONS_HELP;
}
static void askVersion(RunOptions* o, int32_t, int32_t) {
    o->action = OPTIONS_VERSION;
}

// Row order matters: a row's position indexes settingValue, the help lists rows in this order, and
// findRow takes the first row with a matching name.
static const OptionRow optionRows[] = {
    {"clock", OPTION_CHOICE, "digital|digital24|analog|off", "the clock (digital: 12-hour)", setClock,
     nullptr, nullptr},
    {"clock-size", OPTION_CHOICE, "large|small", "the clock's size", setClockSize, nullptr, nullptr},
    {"calendar", OPTION_CHOICE, "default|russian|off", "the calendar page", setCalendar, nullptr, nullptr},
    {"fps", OPTION_SWITCH, nullptr, "show the frame rate, or not", setFrameRate, nullptr, nullptr},
    {"mouse-ends", OPTION_SWITCH, nullptr, "mouse motion ends the run, or not", setMouseEnds, nullptr,
     nullptr},
    {"window", OPTION_SIZE, "1024x768", "an ordinary, resizable window (default 1024x768)", nullptr,
     askWindow, nullptr},
    {"max-fps", OPTION_NUMBER, "1000", "at most N frames a second, 0: no limit (default: one a refresh)",
     nullptr, askFrameCap, nullptr},
    {"cpu-budget", OPTION_SHARE, "64",
     "at most F of one core on average, 0: no budget (default 0.3, half on battery)", nullptr, askCpuBudget,
     nullptr},
    {"output", OPTION_NAME, nullptr, "the scene on output NAME, the others black (Wayland)", nullptr, nullptr,
     askOutput},
    {"idle", OPTION_TIME, "1440",
     "wait for the desk to be idle for MINUTES (default: the idleMinutes setting), then run (Wayland)",
     nullptr, askIdleWatch, nullptr},
    {"help", OPTION_ACTION, nullptr, "print this help and exit", nullptr, askHelp, nullptr},
    {"version", OPTION_ACTION, nullptr, "print the version and exit", nullptr, askVersion, nullptr},
};
static const int optionRowCount = sizeof optionRows / sizeof optionRows[0];
// settingValue has OPTION_ROWS_MAX entries and is indexed by row position, so the table may not
// outgrow it.
static_assert(sizeof optionRows / sizeof optionRows[0] <= OPTION_ROWS_MAX, "raise OPTION_ROWS_MAX");

// Five digits, well inside parseNumber's nine-digit limit.
enum { WINDOW_SIDE_MAX = 16384 };

// How a row is written in the help and in error lines: --clock=a|b, --[no-]fps, --window[=WxH].
static std::string optionForm(const OptionRow& row) {
    std::string name = row.name;
    switch (row.kind) {
        case OPTION_CHOICE:
            return "--" + name + "=" + row.values;
        case OPTION_SWITCH:
            return "--[no-]" + name;
        case OPTION_SIZE:
            return "--" + name + "[=WIDTHxHEIGHT]";
        case OPTION_NUMBER:
            return "--" + name + "=N";
        case OPTION_SHARE:
            return "--" + name + "=F";
        case OPTION_NAME:
            return "--" + name + "=NAME";
        case OPTION_TIME:
            return "--" + name + "[=MINUTES]";
        // An action row takes no value, so its form is the bare name below.
        case OPTION_ACTION:
            break;
    }
    return "--" + name;
}

static std::string allOptionForms() {
    std::string text;
    // Example: the first two rows give "--clock=digital|digital24|analog|off,
    // --clock-size=large|small".
    for (int i = 0; i < optionRowCount; i++) text += (i ? ", " : "") + optionForm(optionRows[i]);
    return text;
}

// The index of `value` among the row's "|"-separated values; -1 when it is none of them.
static int32_t choiceIndex(const char* values, const std::string& value) {
    std::string all = values;
    int32_t index = 0;
    size_t start = 0;
    for (;;) {
        size_t bar = all.find('|', start);
        // Without a further bar the rest of the string is the last candidate. Example: "analog" in
        // "digital|digital24|analog|off" matches on the third pass and returns 2; an empty value
        // matches nothing there and gives -1.
        std::string candidate = all.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (candidate == value) return index;
        if (bar == std::string::npos) return -1;
        start = bar + 1;
        index++;
    }
}

// Plain decimal digits, 0 to `largest`.
static bool parseNumber(const std::string& text, int32_t largest, int32_t* number) {
    // At most nine digits keeps value below 10^9, so value * 10 cannot overflow int32_t; leading
    // zeros pass, so "007" gives 7, and a sign or space fails.
    if (text.empty() || text.size() > 9) return false;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > largest) return false;
    *number = value;
    return true;
}

// Decimal "I", "I.F" or ".F" with at most six places, 0 to `largest`, in millionths.
static bool parseShare(const std::string& text, int32_t largest, int32_t* millionths) {
    size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string places = point == std::string::npos ? "" : text.substr(point + 1);
    // "." alone is rejected; "1." and ".5" pass. The four-digit limit on the whole part keeps
    // units * 1000000 within int32_t.
    if ((whole.empty() && places.empty()) || places.size() > 6 || whole.size() > 4) return false;
    int32_t units = 0;
    int32_t fraction = 0;
    if (!whole.empty() && !parseNumber(whole, largest, &units)) return false;
    if (!places.empty() && !parseNumber(places, 999999, &fraction)) return false;
    // Pads the fraction to six places: ".5" gives 5, then 500000.
    for (size_t i = places.size(); i < 6; i++) fraction *= 10;
    // The whole part may equal largest only with no fraction: with largest 64, "64" passes and
    // "64.5" fails.
    if (units == largest && fraction > 0) return false;
    *millionths = units * 1000000 + fraction;
    return true;
}

// A window side: 1 to WINDOW_SIDE_MAX.
static bool parseSide(const std::string& text, int32_t* side) {
    int32_t value = 0;
    // parseNumber allows 0; a side of 0 is rejected here.
    if (!parseNumber(text, WINDOW_SIDE_MAX, &value) || value < 1) return false;
    *side = value;
    return true;
}

static bool parseSize(const std::string& text, int32_t* width, int32_t* height) {
    // Splits at the first lowercase 'x': "800x600" gives 800 and 600; "800X600" and "800x600x2"
    // fail.
    size_t x = text.find('x');
    return x != std::string::npos && parseSide(text.substr(0, x), width) &&
           parseSide(text.substr(x + 1), height);
}

static const OptionRow* findRow(const std::string& name) {
    for (int i = 0; i < optionRowCount; i++)
        if (name == optionRows[i].name) return &optionRows[i];
    return nullptr;
}

// Returns false so callers can write "return fail(...)"; parseRunOptions stops at the first
// failure, leaving this line in error.
static bool fail(RunOptions* o, const std::string& line) {
    o->action = OPTIONS_BAD;
    o->error = line;
    return false;
}

// Applies one "--" word; false (with the error set) when it is not acceptable.
static bool takeOption(RunOptions* o, const std::string& word) {
    // The word is known to start with "--". Name and value split at the first '=', so "--window="
    // has a value, an empty one.
    std::string body = word.substr(2);
    size_t equals = body.find('=');
    bool hasValue = equals != std::string::npos;
    std::string name = body.substr(0, equals);
    std::string value = hasValue ? body.substr(equals + 1) : "";
    const OptionRow* row = findRow(name);
    int32_t switchValue = 1;
    // The "no-" form is tried only when the whole name is no row, and only switch rows accept it,
    // with value 0.
    if (!row && name.compare(0, 3, "no-") == 0) {
        row = findRow(name.substr(3));
        if (row && row->kind != OPTION_SWITCH) row = nullptr;
        switchValue = 0;
    }
    if (!row) return fail(o, "unknown option \"" + word + "\"; the options are " + allOptionForms());
    std::string form = optionForm(*row);
    int32_t first = 0;
    int32_t second = 0;
    switch (row->kind) {
        case OPTION_CHOICE:
            if (!hasValue) return fail(o, "--" + name + " needs a value: " + form);
            first = choiceIndex(row->values, value);
            if (first < 0)
                return fail(o, "bad value \"" + value + "\" for --" + name + "; accepted: " + form);
            break;
        case OPTION_SWITCH:
            if (hasValue) return fail(o, "--" + name + " takes no value; accepted: " + form);
            first = switchValue;
            break;
        case OPTION_ACTION:
            if (hasValue) return fail(o, "--" + name + " takes no value");
            break;
        case OPTION_SIZE:
            // Without "=" the row's default size string is parsed; "--window=" parses the empty
            // value and fails.
            if (!parseSize(hasValue ? value : std::string(row->values), &first, &second))
                return fail(o, "bad size \"" + value + "\" for --" + name + "; accepted: " + form +
                                   ", each side 1 to " + std::to_string(WINDOW_SIDE_MAX));
            break;
        case OPTION_NUMBER:
            // Example: "--max-fps=60" gives 60; "--max-fps=1001" fails against atoi("1000").
            if (!hasValue || !parseNumber(value, atoi(row->values), &first))
                return fail(o, "bad value \"" + value + "\" for --" + name + "; accepted: " + form +
                                   ", N from 0 to " + row->values);
            break;
        case OPTION_SHARE:
            if (!hasValue || !parseShare(value, atoi(row->values), &first))
                return fail(o, "bad value \"" + value + "\" for --" + name + "; accepted: " + form +
                                   ", F a decimal from 0 to " + row->values + " (at most 6 places)");
            break;
        case OPTION_NAME:
            if (value.empty()) return fail(o, "--" + name + " needs a name: " + form);
            break;
        case OPTION_TIME:
            // Without a value first stays 0, which askIdleWatch passes on; a given value must be
            // above 0, so "0" and "0.0" fail while "0.000001" passes as 1 millionth.
            first = 0;
            if (hasValue && (!parseShare(value, atoi(row->values), &first) || first == 0))
                return fail(o, "bad value \"" + value + "\" for --" + name + "; accepted: " + form +
                                   ", MINUTES a decimal above 0 and up to " + row->values);
            break;
    }
    if (row->text) row->text(o, value);
    // A repeated option overwrites its entry, so the last one wins.
    if (row->setting) o->settingValue[row - optionRows] = first;
    if (row->run) row->run(o, first, second);
    return true;
}

RunOptions parseRunOptions(const std::string& commandLine) {
    RunOptions o;
    o.action = OPTIONS_RUN;
    // -1 marks a settings option as not given; applyRunOptions skips such entries.
    for (int i = 0; i < OPTION_ROWS_MAX; i++) o.settingValue[i] = -1;
    o.window = false;
    o.windowWidth = 0;
    o.windowHeight = 0;
    o.maxFramesPerSecond = 0;
    o.cpuBudget = defaultCpuBudget;
    o.outputName.clear();
    o.idleWatch = false;
    o.idleMinutes = 0;
    std::istringstream in(commandLine);
    std::string word;
    while (in >> word) {
        // xscreensaver's words are the host window's; the number after -window-id is its own.
        if (word == "-window-id" || word == "--window-id") {
            in >> word;
            continue;
        }
        // Bare words such as "/s", "-root" and the mode word are left to their own readers.
        if (word == "--root" || word.compare(0, 2, "--") != 0) continue;
        // Words after the first bad option are not examined.
        if (!takeOption(&o, word)) break;
    }
    return o;
}

void applyRunOptions(const RunOptions& options, SaverSettings* settings) {
    // Only rows with a setting callback and an index of 0 or more are applied, in table order.
    for (int i = 0; i < optionRowCount; i++)
        if (optionRows[i].setting && options.settingValue[i] >= 0)
            optionRows[i].setting(settings, options.settingValue[i]);
}

std::string optionsHelpText() {
    std::string text =
        "Usage: lumivane [-root | -window-id ID] [OPTION]...\n"
        "Candles, a clock and a calendar in 3D, full screen until Escape.\n"
        "Options override the settings file (see lumivane-config) for this run only.\n\n";
    for (int i = 0; i < optionRowCount; i++) {
        std::string line = "  " + optionForm(optionRows[i]);
        // Pads the form to column 40, or to one space past a longer form: "  --[no-]fps" (12
        // characters) gets 28 spaces.
        line.resize(line.size() < 40 ? 40 : line.size() + 1, ' ');
        text += line + optionRows[i].help + "\n";
    }
    text +=
        "\nA first word /s, /c or /p ID keeps its Windows meaning: the saver, the settings program,\n"
        "the preview in window ID.\n"
        "Exit status: 0 when the run ends, 1 when the display or an archive fails, 2 for a bad option.\n";
    return text;
}

std::string versionText() {
    return std::string("lumivane ") + LUMIVANE_VERSION + "\n";
}
