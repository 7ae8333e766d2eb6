// switches.cpp — the QM7_* environment switches (switches.h).
#include "platform/shared/switches.h"

#include <cctype>
#include <cstdlib>

// A linear search of kSwitches. An id that is not listed gets "".
const char* SwitchName(Switch s) {
  for (const SwitchInfo& info : kSwitches)
    if (info.id == s) return info.name;
  return "";
}

const char* SwitchValue(Switch s) { return std::getenv(SwitchName(s)); }

bool SwitchSet(Switch s) { return SwitchValue(s) != nullptr; }

// The words match only if both end together, so "gp" against "gpu" stops at 'u' and is false.
bool SameWord(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

bool SwitchSays(Switch s, const char* word) {
  const char* value = SwitchValue(s);
  return value && SameWord(value, word);
}

// The prefix is stripped only in upper case, and the && stops at a short name's end. The output
// keeps at most outBytes - 1 characters, so "QM7_TEST_FRAME" with 5 bytes gives "test".
void PageParameterName(const char* name, char* out, std::size_t outBytes) {
  if (outBytes == 0) return;
  const char* rest = name;
  if (rest[0] == 'Q' && rest[1] == 'M' && rest[2] == '7' && rest[3] == '_') rest += 4;
  std::size_t n = 0;
  for (; *rest && n + 1 < outBytes; ++rest)
    if (*rest != '_') out[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(*rest)));
  out[n] = '\0';
}
