/*
 * Turns the command line into one Options value, or into nothing and a one-line error. A single
 * pass reads the arguments from left to right, checks the values that have limits and notes the
 * flags that begin with two dashes. The rules between flags are tested after that pass, so the
 * order of flags on the line does not matter to them. Those rules tell a flag left out either by a
 * default the parser would refuse as a value, or by the noted list.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/sdk/LocalAdProvider.h"

namespace ls::app {

namespace {
// The whole text must be the number: "12x" and "" fail for either kind of T. Callers test the
// range themselves, after this has returned true.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        // strtod reads up to a terminating zero, which a string_view does not promise, hence the
        // copy.
        std::string str(s);
        out = static_cast<T>(std::strtod(str.c_str(), &end));
        // strtod also reads "inf" and "nan", which no option can use, so the result must be
        // finite.
        return !str.empty() && end == str.c_str() + str.size() && std::isfinite(out);
    } else {
        // from_chars takes no leading space or plus sign, fails on a value too large for T, and
        // for an unsigned T such as the seed's refuses a minus sign.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}
}  // namespace

// The defaults and limits in this text are typed by hand: a change to kLevels, to the defaults in
// Options or to the bot's survival waves has to be made here too.
const char* UsageText() {
    return "Usage: longshot [options]\n"
           "  --headless          run without a window or sound device (automatic without a display)\n"
           "  --scene NAME        start in this scene instead of the first one\n"
           "  --frames N          stop after N frames\n"
           "  --dt SECONDS        frame time of a headless run (default 0.016667)\n"
           "  --seed N            seed of the random generator (default 1)\n"
           "  --data-dir DIR      folder for the save file and preferences\n"
           "                      (default $XDG_DATA_HOME/longshot)\n"
           "  --offline           behave as if there were no internet connection\n"
           "  --input FILE        play a scripted input file (JSON lines)\n"
           "  --ad-policy POLICY  how headless full-screen ads end: watch (default), close, close:SECONDS\n"
           "                      or fail; or by kind, a list such as close,rewarded=watch (the bot's\n"
           "                      default); seconds of frame time (an input script's {\"ad\": ...} lines\n"
           "                      set single shows)\n"
           "  --autoplay          let the bot play from the first scene through the menus, by the real\n"
           "                      input path; one line per event and a summary; exit 1 when it could not "
           "win\n"
           "  --mode MODE         with --autoplay: campaign (default), hunter or survival\n"
           "  --level N           with --autoplay: play only Campaign level N (1 to 30)\n"
           "  --goal N            with --autoplay: Hunter objectives (default all) or Survival waves\n"
           "                      (default 10) to get through\n"
           "  --demo              the range demo: the rifle shoots each creature, and each step is printed\n"
           "                      (what a headless run without --frames or --input does)\n"
           "  --record FILE       write the play's input (window or headless) as an input script; --input\n"
           "                      replays it headless: the same play, or the first frame that differs\n"
           "  --dump-state FILE   write every object, component and field as JSON at the end\n"
           "  --screenshot FILE   write a PNG of the last frame (headless runs draw it offscreen)\n"
           "  --width N, --height N  window or headless screen size (default 1280 x 720)\n"
           "  --fullscreen        open the window full screen (F11 or Alt+Enter toggle it)\n"
           "  --mouse-touch       the left mouse button also acts as a finger on a touch screen\n"
           "  --list-components   print every component type with its fields and defaults\n"
           "  --help              print this text\n";
}

// Compares the whole flag, dashes included. It answers what the values can't: "--mode campaign"
// leaves the same mode as no --mode at all.
bool Options::Given(std::string_view flag) const {
    for (const std::string& g : given)
        if (g == flag) return true;
    return false;
}

// A flag given twice keeps its last value. Parsing goes on after --help, so a bad flag behind it
// still fails the whole line.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as a flag. Whatever stands there is taken: in "--scene --offline" the scene is named
        // "--offline", and offline stays unset.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        // Noted before the flag is known to be valid; an unknown one ends the parse below, so the
        // list never leaves with it. Values skipped by value() are not noted.
        if (a.substr(0, 2) == "--") o.given.emplace_back(a);
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--mouse-touch") {
            o.mouseTouch = true;
        } else if (a == "--list-components") {
            o.listComponents = true;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            o.scene = v;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // The default of -1 can't be typed, so a negative count always means that --frames was
            // not given.
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number of frames, 0 or more, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--level") {
            if (!value(v)) return std::nullopt;
            // Refusing 0 keeps it free to mean "no level given", which the checks after the loop
            // rely on.
            if (!ParseNumber(v, o.level) || o.level < 1 || o.level > kLevels) {
                error = "--level needs a Campaign level from 1 to " + std::to_string(kLevels) + ", not \"" +
                        std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--mode") {
            if (!value(v)) return std::nullopt;
            if (v != "campaign" && v != "hunter" && v != "survival") {
                error = "--mode needs campaign, hunter or survival, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.mode = v;
        } else if (a == "--goal") {
            if (!value(v)) return std::nullopt;
            // As with the level, 0 is refused here and stays the mark of a goal not given.
            if (!ParseNumber(v, o.goal) || o.goal < 1 || o.goal > 1000) {
                error = "--goal needs a number of objectives or waves from 1 to 1000, not \"" +
                        std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            // A step of 0 would never move the time on; 1 itself is accepted.
            if (!ParseNumber(v, o.dt) || o.dt <= 0 || o.dt > 1) {
                error = "--dt needs seconds between 0 and 1, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.seed)) {
                error = "--seed needs a whole number, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--width" || a == "--height") {
            if (!value(v)) return std::nullopt;
            // Parsed into a local so that one range check serves both sides before the matching
            // field is set.
            int n = 0;
            // The renderer's limit: a larger frame (a 16384-pixel side) takes gigabytes to draw and read
            // back.
            if (!ParseNumber(v, n) || n < 1 || n > kMaxScreenSide) {
                error = std::string(a) + " needs a size in pixels from 1 to " +
                        std::to_string(kMaxScreenSide) + ", not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            (a == "--width" ? o.width : o.height) = n;
        } else if (a == "--ad-policy") {
            if (!value(v)) return std::nullopt;
            // Parsed only to refuse a bad policy at the start; the text is what is kept, and the
            // parsed form is dropped.
            AdPolicy policy;
            if (!ParseAdPolicy(v, policy)) {
                error =
                    "--ad-policy needs watch, close, close:SECONDS or fail, or a list such as "
                    "close,rewarded=watch, not \"" +
                    std::string(v) + "\"";
                return std::nullopt;
            }
            o.adPolicy = v;
        } else if (a == "--data-dir" || a == "--input" || a == "--dump-state" || a == "--screenshot" ||
                   a == "--record") {
            if (!value(v)) return std::nullopt;
            // An empty path would look the same as a flag not given, for instance to the --input
            // test after the loop.
            if (v.empty()) {
                error = std::string(a) + " needs a path";
                return std::nullopt;
            }
            // The last branch stands for --screenshot without testing for it, so a new path flag
            // must be added both to the condition above and to this chain, or its value lands in
            // the screenshot path.
            std::string& dst = a == "--data-dir"     ? o.dataDir
                               : a == "--input"      ? o.inputFile
                               : a == "--dump-state" ? o.dumpState
                               : a == "--record"     ? o.record
                                                     : o.screenshot;
            dst = v;
        } else {
            error = "unknown option \"" + std::string(a) + "\" (see --help)";
            return std::nullopt;
        }
    }
    // Two drivers of one play would fight over the same input.
    if (o.autoplay && !o.inputFile.empty()) {
        error = "--autoplay and --input both drive the play: choose one";
        return std::nullopt;
    }
    // The parser only lets 1 to kLevels through, so anything but 0 was typed by the user.
    if (o.level != 0 && !o.autoplay) {
        error = "--level is for --autoplay";
        return std::nullopt;
    }
    // The mode has a default that is also a legal value, so only the noted flags can tell. When
    // both were given, the message names --mode.
    if ((o.Given("--mode") || o.Given("--goal")) && !o.autoplay) {
        error = std::string(o.Given("--mode") ? "--mode" : "--goal") + " is for --autoplay";
        return std::nullopt;
    }
    if (o.level != 0 && o.mode != "campaign") {
        error = "--level is for Campaign, not --mode " + o.mode;
        return std::nullopt;
    }
    // This also catches a goal without a mode: "--autoplay --goal 5" leaves the mode at campaign
    // and stops here.
    if (o.goal != 0 && o.mode == "campaign") {
        error = "--goal is for --mode hunter or survival";
        return std::nullopt;
    }
    return o;
}

}  // namespace ls::app
