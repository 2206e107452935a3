#include "authoring/check/accept.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "data/files.h"
#include "sys/console.h"

namespace authoring {

namespace {

// Longer lines are no acceptance anyone wrote; they are refused, not stored.
constexpr std::size_t kMaxLine = 500;
// A line number of up to nine digits fits an int on every platform.
constexpr std::size_t kMaxDigits = 9;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kDataFiles[] = {DATA_ROOM_FILE, DATA_ENEMY_FILE, DATA_ITEM_FILE,
                                      DATA_SWITCH_FILE};

struct Line {
  int number = 0;
  std::string text;
  bool tooLong = false;
};

// The next line without its line feed, or nothing at the end of the input.
std::optional<Line> NextLine(InStream* stream) {
  Line line{stream->line(), "", false};
  int c = stream->get();
  if (c == END_OF_INPUT) return std::nullopt;
  for (; c != END_OF_INPUT && c != '\n'; c = stream->get()) {
    if (line.text.size() < kMaxLine + 1) line.text += static_cast<char>(c);
  }
  if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  line.tooLong = line.text.size() > kMaxLine;
  return line;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The next field of `rest`, taken off its front, blanks before it skipped.
std::string_view TakeField(std::string_view* rest) {
  while (!rest->empty() && IsBlank(rest->front())) rest->remove_prefix(1);
  std::size_t end = 0;
  while (end < rest->size() && !IsBlank((*rest)[end])) ++end;
  const std::string_view field = rest->substr(0, end);
  rest->remove_prefix(end);
  return field;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDataFile(std::string_view name) {
  return std::any_of(std::begin(kDataFiles), std::end(kDataFiles),
                     [&](const char* file) { return name == file; });
}

bool IsAcceptable(std::string_view name) {
  return name != warning::kUnusedAcceptance &&
         std::find(std::begin(warning::kAll), std::end(warning::kAll), name) !=
             std::end(warning::kAll);
}

// 1 to 999999999 written in digits only; nothing for anything else.
std::optional<int> LineNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int number = std::atoi(std::string(digits).c_str());
  if (number < 1) return std::nullopt;
  return number;
}

std::string AcceptableNames() {
  std::string names;
  for (std::string_view name : warning::kAll) {
    if (!IsAcceptable(name)) continue;
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return names;
}

// The acceptance on a line that is one, or the words that say why it is not.
using Parsed = std::pair<std::optional<Acceptance>, std::string>;

Parsed Refused(std::string why) { return {std::nullopt, std::move(why)}; }

Parsed ParseLine(const Line& line) {
  if (line.tooLong) {
    return Refused("the line is longer than " + std::to_string(kMaxLine) +
                   " characters; an acceptance is FILE:LINE, a warning's name and a reason");
  }
  std::string_view rest = line.text;
  const std::string_view place = TakeField(&rest);
  const std::size_t colon = place.rfind(':');
  if (colon == std::string_view::npos) {
    return Refused(
        "expected FILE:LINE first, the warning's file and line as check gives them "
        "(rooms1.dat:175)");
  }
  const std::string_view file = place.substr(0, colon);
  if (!IsDataFile(file)) {
    return Refused("'" + std::string(file) +
                   "' is none of the world's files rooms1.dat, enemies3.dat, items1.dat, "
                   "switches3.dat (written without a folder)");
  }
  const std::optional<int> number = LineNumber(place.substr(colon + 1));
  if (!number) {
    return Refused("expected the warning's line after '" + std::string(file) +
                   ":', a number from 1");
  }
  const std::string_view name = TakeField(&rest);
  if (name.empty()) {
    return Refused("expected the warning's name after " + std::string(place) +
                   ", as check shows it in brackets");
  }
  if (name == warning::kUnusedAcceptance) {
    return Refused("an unused acceptance cannot be accepted: correct or remove the one it names");
  }
  if (!IsAcceptable(name)) {
    return Refused("'" + std::string(name) + "' is no warning's name; the names are " +
                   AcceptableNames());
  }
  const std::string_view reason = Trimmed(rest);
  if (reason.empty()) {
    return Refused("the acceptance gives no reason: say after the name why the warning is meant");
  }
  return {Acceptance{{std::string(file), *number},
                     std::string(name),
                     std::string(reason),
                     {kAcceptanceFile, line.number}},
          ""};
}

using Key = std::tuple<std::string, int, std::string>;

Key KeyOf(const Acceptance& acceptance) {
  return {acceptance.warning.file, acceptance.warning.line, acceptance.name};
}

// " (check gives one at rooms1.dat:180: did the file's lines move?)" for the
// nearest warning of that name in that file that no acceptance took.
std::string NearestOfItsName(const Acceptance& acceptance, const std::vector<Finding>& findings) {
  const Finding* nearest = nullptr;
  for (const Finding& finding : findings) {
    if (finding.severity != Severity::kWarning || finding.accepted ||
        finding.name != acceptance.name || finding.origin.file != acceptance.warning.file) {
      continue;
    }
    const int distance = std::abs(finding.origin.line - acceptance.warning.line);
    if (nearest == nullptr || distance < std::abs(nearest->origin.line - acceptance.warning.line)) {
      nearest = &finding;
    }
  }
  if (nearest == nullptr) return "";
  return " (check gives one at " + nearest->origin.file + ":" +
         std::to_string(nearest->origin.line) + ": did the file's lines move?)";
}

Finding Unused(const Acceptance& acceptance, std::string why) {
  return {Severity::kWarning, acceptance.origin, std::move(why),
          std::string(warning::kUnusedAcceptance)};
}

}  // namespace

Acceptances ReadAcceptances(InStream* stream) {
  Acceptances read;
  for (std::optional<Line> line = NextLine(stream); line; line = NextLine(stream)) {
    if (line->number == 1 && line->text.starts_with(kByteOrderMark)) {
      line->text.erase(0, kByteOrderMark.size());
    }
    const std::string_view text = Trimmed(line->text);
    if (text.empty() || text.front() == '#') continue;
    auto [acceptance, why] = ParseLine(*line);
    if (acceptance) {
      read.accepted.push_back(std::move(*acceptance));
    } else {
      read.problems.push_back({Severity::kError, {kAcceptanceFile, line->number}, std::move(why)});
    }
  }
  return read;
}

Acceptances LoadAcceptances(const std::string& dir) {
  const std::string path = dir.empty() ? kAcceptanceFile : dir + "/" + kAcceptanceFile;
  const std::unique_ptr<InStream> stream = OpenDataFile(path.c_str());
  if (!stream) return {};
  return ReadAcceptances(stream.get());
}

// The warnings of `findings`, each by its file, line and name.
std::set<Key> WarningKeys(const std::vector<Finding>& findings) {
  std::set<Key> keys;
  for (const Finding& finding : findings) {
    if (finding.severity == Severity::kWarning) {
      keys.insert({finding.origin.file, finding.origin.line, finding.name});
    }
  }
  return keys;
}

void SetAsideUnmatched(const std::vector<Finding>& shown, Acceptances* acceptances) {
  const std::set<Key> kept = WarningKeys(shown);
  std::erase_if(acceptances->accepted,
                [&](const Acceptance& acceptance) { return kept.count(KeyOf(acceptance)) == 0; });
}

void ApplyAcceptances(const Acceptances& acceptances, std::vector<Finding>* findings) {
  std::vector<Finding> later = acceptances.problems;
  std::map<Key, std::size_t> firstOf;
  std::vector<bool> used(acceptances.accepted.size(), false);
  for (std::size_t i = 0; i < acceptances.accepted.size(); ++i) {
    const Acceptance& acceptance = acceptances.accepted[i];
    const auto [first, fresh] = firstOf.emplace(KeyOf(acceptance), i);
    if (fresh) continue;
    used[i] = true;
    later.push_back(Unused(
        acceptance, "line " + std::to_string(acceptances.accepted[first->second].origin.line) +
                        " accepts the same warning already"));
  }
  std::vector<Finding> all;
  all.reserve(findings->size());
  for (Finding& finding : *findings) {
    const bool open = finding.severity == Severity::kWarning && !finding.accepted;
    const auto found = open ? firstOf.find({finding.origin.file, finding.origin.line, finding.name})
                            : firstOf.end();
    all.push_back(std::move(finding));
    if (found == firstOf.end()) continue;
    const Acceptance& acceptance = acceptances.accepted[found->second];
    used[found->second] = true;
    all.back().accepted = true;
    all.push_back({Severity::kNote, acceptance.origin, "accepted here: " + acceptance.reason});
  }
  for (std::size_t i = 0; i < acceptances.accepted.size(); ++i) {
    if (used[i]) continue;
    const Acceptance& acceptance = acceptances.accepted[i];
    later.push_back(Unused(acceptance, "this acceptance matches no warning: check gives no " +
                                           acceptance.name + " warning at " +
                                           acceptance.warning.file + ":" +
                                           std::to_string(acceptance.warning.line) +
                                           NearestOfItsName(acceptance, all)));
  }
  std::stable_sort(later.begin(), later.end(), [](const Finding& a, const Finding& b) {
    return a.origin.line < b.origin.line;
  });
  all.insert(all.end(), later.begin(), later.end());
  *findings = std::move(all);
}

}  // namespace authoring
