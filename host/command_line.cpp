// command_line.cpp — reads the programs' command lines (see command_line.h).
#include "host/command_line.h"

const char* const kDemoUsage = "Usage: qm7 [--window] [--data DIR] [--motion smooth|ticks] [--help] [--version]\n";

const char* const kDemoHelp =
    "Plays the qm7 demo: seventeen scenes of software-rendered effects in step\n"
    "with its own tracker music, about four minutes, then ends by itself.\n"
    "Escape quits; switching away pauses the pictures while the music plays on.\n"
    "\n"
    "Options:\n"
    "  --window      play in a window (2x, 3x or 4x the 320x240 picture, the\n"
    "                largest that fits the screen) instead of full screen\n"
    "  --data DIR    take qm7.dat and qm7.it from DIR\n"
    "  --motion M    smooth (the default): every picture shows the animation at\n"
    "                the moment it is drawn, so motion is even at any refresh\n"
    "                rate; ticks: the animation moves in whole 1/70 s steps, as\n"
    "                on a 70 Hz display (uneven on others)\n"
    "  -h, --help    show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Keys: Escape quits; Alt+Enter or F11 switches between window and full screen.\n"
    "\n"
    "Without --data the data is taken from the first of these folders that holds\n"
    "it: the current folder, the program's own folder, the installed data folder\n"
    "(share/qm7 beside the program's bin folder, then the one it was built for).\n"
    "\n"
    "With no sound device the demo stops at start; SDL_AUDIODRIVER=dummy plays\n"
    "it silently. QM7_STATS=1 prints frame and music figures at exit.\n";

// Each argument is split at its first '=', so "--data=a=b" gives name "--data" and value "a=b". A
// repeated option gives one pair per use; the readers overwrite, so the last use wins.
bool SplitCommandLine(int argc, char** argv, const std::vector<OptionSpec>& known,
                      std::vector<GivenOption>* given, std::string* error) {
  given->clear();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionSpec* match = nullptr;
    // The name must equal a table entry exactly, with no abbreviations.
    for (const OptionSpec& s : known)
      if (name == s.name) match = &s;
    // This fails for a name not in the table, or for "=" after a flag. An argument not starting
    // with '-' is reported differently, so "qm7 foo" gives "unexpected argument 'foo'".
    if (!match || (equals != std::string::npos && !match->value)) {
      *error = (arg[0] == '-' ? "unknown option '" : "unexpected argument '") + arg + "'";
      return false;
    }
    GivenOption option{name, ""};
    if (equals != std::string::npos) {
      option.value = arg.substr(equals + 1);
    } else if (match->value) {
      // A value option as the last argument has nothing to take, so "qm7 --motion" fails with
      // "--motion needs smooth or ticks".
      if (i + 1 >= argc) {
        *error = name + " needs " + match->value;
        return false;
      }
      // The next argument is taken as the value whatever it looks like, so "--data --window" sets
      // the folder to "--window".
      option.value = argv[++i];
    }
    given->push_back(option);
  }
  return true;
}

const std::vector<OptionSpec> kCommonOptions = {
    {"--help", nullptr}, {"-h", nullptr}, {"--version", nullptr}, {"--data", "a folder"},
    {"--motion", "smooth or ticks"}};

bool TakeCommonOption(const GivenOption& option, CommonOptions* common, std::string* error) {
  if (option.name == "--help" || option.name == "-h") {
    common->help = true;
  } else if (option.name == "--version") {
    common->version = true;
  } else if (option.name == "--data") {
    // An empty name can only come from "--data=" or an empty next argument. The value is still
    // stored, but the error makes ParseDemoCommandLine fail.
    if (option.value.empty()) *error = "--data needs a folder, not an empty name";
    common->dataDir = option.value;
  } else if (option.name == "--motion") {
    // ParseMotion is exact and case-sensitive, so "Smooth" is refused and common->motion keeps its
    // earlier value.
    if (!ParseMotion(option.value.c_str(), &common->motion))
      *error = "--motion takes smooth or ticks, not '" + option.value + "'";
  } else {
    // False means "not a common option", not failure; the caller then tries its own options.
    return false;
  }
  return true;
}

bool ParseDemoCommandLine(int argc, char** argv, DemoOptions* options, std::string* error) {
  *options = DemoOptions{};
  // This is cleared first because TakeCommonOption reports a bad value only by filling error, so
  // the loop reads an empty error as success.
  error->clear();
  std::vector<OptionSpec> known = kCommonOptions;
  known.push_back({"--window", nullptr});
  std::vector<GivenOption> given;
  if (!SplitCommandLine(argc, argv, known, &given, error)) return false;
  for (const GivenOption& option : given) {
    if (TakeCommonOption(option, &options->common, error)) {
      if (!error->empty()) return false;
    } else if (option.name == "--window") {
      options->window = true;
    }
  }
  return true;
}
