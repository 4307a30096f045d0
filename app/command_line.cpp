/*
 * Turns the words after the program name into a CommandLine. One left-to-right pass sorts them
 * into the command, its positional arguments and the options. Then a table of what each command
 * accepts, and a run of cross-checks, reject any mix that does not fit. The first failure ends
 * parsing with Action::Error and a one-line message. --help, -h, a leading help and --version end
 * it at once with their own action, and usageText and versionText hold the fixed texts those
 * actions print.
 */
#include "app/command_line.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace app {
namespace {

// Every word that may name a command; a word becomes the command only when it is the first
// positional one. A name added here without its own row in acceptsOf gets the designer's row.
constexpr std::array<std::string_view, 10> kCommands = {"generate", "list",  "render",  "demo-terminal", "import",
                                                        "run",      "check", "convert", "text",          "quick"};

// What a command accepts beyond its positional arguments.
struct Accepts {
    // How many positional arguments the command takes, with SIZE_MAX for no upper limit: generate
    // takes one design or more.
    size_t minArgs, maxArgs;
    // output: -o applies; outputRequired: one of -o, --dump or --ansi must be given; window:
    // --headless, --script and --no-vesa apply; mode: --mode applies.
    bool output, outputRequired, window, mode;
    bool dump = false;  // render: --dump and --ansi
};

// Aggregate initialisation fills the fields in declaration order, so each row reads minArgs,
// maxArgs, output, outputRequired, window, mode, and only render gives dump. The empty command,
// which is the designer, falls through to the last row: at most one design and the window options.
Accepts acceptsOf(std::string_view command) {
    if (command == "generate") return {1, SIZE_MAX, true, false, false, false};
    if (command == "list") return {1, 1, false, false, false, false};
    if (command == "render") return {1, 1, true, true, false, false, true};
    if (command == "demo-terminal") return {0, 0, false, false, true, true};
    if (command == "import") return {1, 1, true, false, false, false};
    if (command == "run") return {1, 1, false, false, true, false};
    if (command == "check") return {1, 1, false, false, false, false};
    if (command == "convert") return {2, 2, false, false, false, false};
    if (command == "text") return {1, 1, false, false, false, false};
    if (command == "quick") return {1, 1, true, false, false, false};
    return {0, 1, false, false, true, false};  // the designer
}

// Exact, case-sensitive match, so "Check" is not a command and is kept as a positional argument.
bool isCommand(std::string_view word) {
    for (std::string_view c : kCommands) {
        if (c == word) return true;
    }
    return false;
}

// A word of letters, digits and '-' only: no dot, no directory.
bool looksLikeCommand(std::string_view word) {
    // Used only when there is no command and too many positional words, to tell a misspelt command
    // from a design.
    if (word.empty()) return false;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

}  // namespace

// parseCommandLine does not read this text, so a rule changed there has to be changed here by
// hand.
const char* usageText() {
    return "Usage:\n"
           "  velksd [--no-vesa] [DESIGN]                  the designer in a window\n"
           "  velksd --headless --script FILE [DESIGN]     the designer driven by a key script\n"
           "  velksd generate DESIGN... [-o OUT|-] [--function NAME] [--harbour] [--strict]\n"
           "                  [--utf8] [--lf]              write the Clipper code of the designs,\n"
           "                                               one function each\n"
           "  velksd list DESIGN                           list the entities of DESIGN\n"
           "  velksd render DESIGN [-o FILE.png] [--dump FILE.txt] [--ansi FILE]\n"
           "                                               draw DESIGN into a PNG, its text or\n"
           "                                               ANSI colour text\n"
           "  velksd demo-terminal [--no-vesa] [--mode N]  show the graphics terminal at work\n"
           "  velksd import SOURCE [-o DESIGN|-] [--function NAME] [--strict] [--utf8]\n"
           "                                               turn Clipper screen code into a design\n"
           "  velksd import SOURCE --all -o FOLDER         one text design for each function\n"
           "  velksd run DESIGN [--headless --script FILE] run DESIGN as its generated code runs\n"
           "  velksd check DESIGN [--json] [--table TABLE] what in DESIGN would not compile or run as meant\n"
           "  velksd convert IN OUT                        a design from one format into the other\n"
           "                                               (DESIGN.vsd: text, any other name: binary)\n"
           "  velksd text DESIGN                           DESIGN as text on standard output\n"
           "  velksd quick TABLE [-o DESIGN] [--fields NAME,...]\n"
           "                                               a design that edits a record of TABLE\n"
           "Options:\n"
           "  --headless        no window; needs --script\n"
           "  --recovery        headless: keep a recovery file as the window does\n"
           "  --script FILE     the key script of a headless run\n"
           "  --no-vesa         a display adapter without a VBE BIOS\n"
           "  -o FILE           the output file; - for standard output (generate, import)\n"
           "  --dump FILE       render: the screen's text, one line per row (UTF-8)\n"
           "  --ansi FILE       render: the design area as UTF-8 text with ANSI colours\n"
           "  --mode N          the terminal mode of demo-terminal\n"
           "  --function NAME   import: the function it reads (default: the first with screen\n"
           "                    code); generate: the function's name (default: FUNCTIONNAME,\n"
           "                    else VELKSD; with several designs, each file's name)\n"
           "  --harbour         generate: UTF-8, LF and box.ch frames (PROFILE=HARBOUR)\n"
           "  --all             import: every function with screen code, as FOLDER/NAME.vsd\n"
           "  --strict          import fails, writing nothing, when it skips a statement;\n"
           "                    generate fails, writing nothing, when the design has errors\n"
           "  --utf8            generate: write UTF-8 (ENCODING=UTF8); import: read the\n"
           "                    source as UTF-8 (without it: when it reads as UTF-8)\n"
           "  --lf              generate: end lines with LF alone (LINEEND=LF)\n"
           "  --json            check: the findings as a JSON array\n"
           "  --table FILE      check, run, import: the table the FIELD-> names are bound to\n"
           "  --record N        run: start the bound fields from record N (default 1)\n"
           "  --fields LIST     quick: these fields (NAME,NAME,...), in this order\n"
           "  --help, help      this text\n"
           "  --version         the program's name and version\n"
           "The designer reads and writes velksd.ini in the current directory. Batch\n"
           "commands exit with 0 when done, 1 when a file could not be read or written\n"
           "(check: when the design has errors), 2 on bad usage. The keys, the settings\n"
           "and the files: man velksd.\n";
}

const char* versionText() {
    // VELK_VERSION must expand to a string literal, because it is joined to the surrounding
    // literals at compile time.
    return "velksd " VELK_VERSION
           "\n"
           "Screen Designer and Code Generator for Clipper programs\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    // Options are filled in place through o; fail returns a copy of result with the Error action,
    // so every error return also carries the options read so far.
    CommandLine result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.action = CommandLine::Action::Error;
        result.error = std::move(message);
        return result;
    };

    // commandSeen becomes true at the first positional word, even one that is not a command, so a
    // later "check" stays a plain argument; optionsEnded is set by "--".
    bool commandSeen = false;
    bool optionsEnded = false;
    bool modeGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A word is positional after "--", when it is empty, when it does not start with '-', or
        // when it is the lone "-".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            // "help" counts only as the first positional word before "--": "velksd x.vsd help"
            // makes help a second design, which then fails as unexpected 'help'.
            if (!commandSeen && !optionsEnded && arg == "help") {
                result.action = CommandLine::Action::Help;
                return result;
            }
            if (!commandSeen && !optionsEnded && isCommand(arg))
                o.command = arg;
            else
                o.args.push_back(arg);
            commandSeen = true;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only a "--" option is split, at its first '=': "--mode=18" gives name "--mode" and value
        // "18", while "-o=x" stays whole and is refused as an unknown option.
        std::string name = arg;
        std::optional<std::string> joined;
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            name = arg.substr(0, eq);
            joined = arg.substr(eq + 1);
        }
        // The value is the joined text if there is one, else the next argument, consumed by
        // advancing i; that word is taken whatever it looks like, so "-o --json" names the file
        // "--json".
        auto value = [&]() -> std::optional<std::string> {
            if (joined) return joined;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        // A flag takes no value and may appear once: "--strict=yes", or a second --strict, makes
        // it return false, and the caller fails.
        auto flag = [&](bool& field) -> bool {
            if (joined) return false;
            if (field) return false;
            field = true;
            return true;
        };

        // Help and version return at once, so words after them are never checked, while a bad
        // option before them has already failed.
        if (name == "--help" || name == "-h") {
            result.action = CommandLine::Action::Help;
            return result;
        } else if (name == "--version") {
            result.action = CommandLine::Action::Version;
            return result;
        } else if (name == "--headless") {
            if (!flag(o.headless)) return fail("--headless: given twice or with a value");
        } else if (name == "--recovery") {
            if (!flag(o.recovery)) return fail("--recovery: given twice or with a value");
        } else if (name == "--no-vesa") {
            if (!flag(o.noVesa)) return fail("--no-vesa: given twice or with a value");
        } else if (name == "--script" || name == "-o" || name == "--dump" || name == "--ansi") {
            // field refers to the optional that matches the name, so the four options share one
            // "given twice" check and one "missing" check.
            std::optional<std::string>& field = name == "-o"       ? o.output
                                                : name == "--dump" ? o.dump
                                                : name == "--ansi" ? o.ansi
                                                                   : o.script;
            if (field) return fail(name + ": given twice");
            field = value();
            // A joined empty value such as "--script=" counts as missing, the same as having no
            // next argument.
            if (!field || field->empty()) return fail(name + ": missing file name");
        } else if (name == "--table" || name == "--fields") {
            std::optional<std::string>& field = name == "--table" ? o.table : o.fields;
            if (field) return fail(name + ": given twice");
            field = value();
            if (!field || field->empty())
                return fail(name + (name == "--table" ? ": missing file name" : ": missing names"));
        } else if (name == "--record") {
            if (o.record) return fail("--record: given twice");
            auto text = value();
            if (!text) return fail("--record: missing number");
            long n = 0;
            // from_chars must consume the whole text, and the number must be at least 1: "5x"
            // stops early, "+5" does not parse, and "-3" parses but is below 1; each is a bad
            // number.
            auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
            if (ec != std::errc() || end != text->data() + text->size() || n < 1)
                return fail("--record: bad number '" + *text + "'");
            o.record = n;
        } else if (name == "--function") {
            if (o.function) return fail("--function: given twice");
            o.function = value();
            if (!o.function || o.function->empty()) return fail("--function: missing name");
        } else if (name == "--strict") {
            if (!flag(o.strict)) return fail("--strict: given twice or with a value");
        } else if (name == "--utf8") {
            if (!flag(o.utf8)) return fail("--utf8: given twice or with a value");
        } else if (name == "--lf") {
            if (!flag(o.lf)) return fail("--lf: given twice or with a value");
        } else if (name == "--harbour") {
            if (!flag(o.harbour)) return fail("--harbour: given twice or with a value");
        } else if (name == "--all") {
            if (!flag(o.all)) return fail("--all: given twice or with a value");
        } else if (name == "--json") {
            if (!flag(o.json)) return fail("--json: given twice or with a value");
        } else if (name == "--mode") {
            if (modeGiven) return fail("--mode: given twice");
            modeGiven = true;
            auto text = value();
            if (!text) return fail("--mode: missing number");
            int n = 0;
            // Same parse as --record, but 0 is accepted here; only negative or malformed text is
            // refused.
            auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
            if (ec != std::errc() || end != text->data() + text->size() || n < 0)
                return fail("--mode: bad number '" + *text + "'");
            o.mode = n;
        } else {
            // Any other word starting with '-' is refused; -o and -h are the only short forms.
            return fail("unknown option '" + arg + "'");
        }
    }

    // The usage checks run only after every word is read, so options may stand before or after the
    // command and its arguments.
    const Accepts accepts = acceptsOf(o.command);
    // The message is printed after "velksd: ", so the designer's own lines
    // name no command.
    const std::string who = o.command.empty() ? "" : o.command + ": ";
    // Argument counts are checked before any option mismatch, so "velksd convert a" reports
    // "convert: missing OUT".
    if (o.args.size() < accepts.minArgs)
        return fail(who + (o.command == "import"    ? "missing SOURCE"
                           : o.command == "convert" ? (o.args.empty() ? "missing IN" : "missing OUT")
                           : o.command == "quick"   ? "missing TABLE"
                                                    : "missing DESIGN"));
    // "velksd gen X.PRF": a plain word (no dot, no directory) followed by
    // more is a misspelt command, not a design.
    if (o.command.empty() && o.args.size() > accepts.maxArgs && looksLikeCommand(o.args[0]))
        return fail("unknown command '" + o.args[0] + "'");
    // The word at index maxArgs is the first one past the allowed count.
    if (o.args.size() > accepts.maxArgs) return fail(who + "unexpected '" + o.args[accepts.maxArgs] + "'");
    if (o.output && !accepts.output) return fail(who + "-o does not apply");
    // Only render has outputRequired, and any one of its three outputs satisfies it.
    if (!o.output && !o.dump && !o.ansi && accepts.outputRequired)
        return fail(who + "needs -o FILE, --dump FILE or --ansi FILE");
    if ((o.dump || o.ansi) && !accepts.dump) return fail(who + (o.dump ? "--dump" : "--ansi") + " does not apply");
    if (o.mode && !accepts.mode) return fail(who + "--mode does not apply");
    if (o.function && o.command != "import" && o.command != "generate") return fail(who + "--function does not apply");
    if (o.harbour && o.command != "generate") return fail(who + "--harbour does not apply");
    if (o.all && o.command != "import") return fail(who + "--all does not apply");
    // --all writes one design per function into a folder, so it cannot be combined with --function
    // and needs an -o path other than "-".
    if (o.all && o.function) return fail(who + "--all reads every function; --function does not apply");
    if (o.all && (!o.output || *o.output == "-")) return fail(who + "--all needs -o FOLDER");
    // Several designs cannot share the default output, nor one --function name.
    if (o.command == "generate" && o.args.size() > 1 && !o.output)
        return fail(who + "several designs need -o OUT (or -o - for standard output)");
    if (o.command == "generate" && o.args.size() > 1 && o.function)
        return fail(who + "--function names one function; several designs are named by FUNCTIONNAME or their files");
    if (o.output && *o.output == "-" && o.command != "generate" && o.command != "import")
        return fail(who + "-o - does not apply");
    if (o.strict && o.command != "import" && o.command != "generate") return fail(who + "--strict does not apply");
    if (o.json && o.command != "check") return fail(who + "--json does not apply");
    if (o.utf8 && o.command != "import" && o.command != "generate") return fail(who + "--utf8 does not apply");
    if (o.lf && o.command != "generate") return fail(who + "--lf does not apply");
    if (o.table && o.command != "check" && o.command != "run" && o.command != "import")
        return fail(who + "--table does not apply");
    if (o.record && o.command != "run") return fail(who + "--record does not apply");
    if (o.record && !o.table) return fail(who + "--record needs --table FILE");
    if (o.fields && o.command != "quick") return fail(who + "--fields does not apply");
    // Checked against the command's row; when several are given, the message names --no-vesa
    // first, then --headless, then --script.
    if ((o.headless || o.script || o.noVesa) && !accepts.window)
        return fail(who + (o.noVesa ? "--no-vesa" : o.headless ? "--headless" : "--script") + " does not apply");
    if (o.headless && !o.script) return fail("--headless needs --script FILE");
    // --recovery needs the designer itself, with no command, running headless; demo-terminal may
    // run headless but does not take it.
    if (o.recovery && (!o.command.empty() || !o.headless))
        return fail(who + "--recovery applies to the designer run headless (the window keeps one anyway)");
    // Together with the check two above, --headless and --script must be given as a pair.
    if (o.script && !o.headless) return fail("--script needs --headless");
    // Reached only when every check passes, with action still Run.
    return result;
}

}  // namespace app
