#include "sys/lineedit.h"

#ifdef DUSK_HAVE_LIBEDIT

#include <histedit.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace lineedit {
namespace {

constexpr int kHistoryLines = 500;

// What the terminal shows on the cursor's line: the text since the last line end.
class CursorLine {
 public:
  void saw(std::string_view text) {
    const std::size_t end = text.rfind('\n');
    if (end == std::string_view::npos) {
      text_ += text;
    } else {
      text_.assign(text.substr(end + 1));
    }
  }
  void clear() { text_.clear(); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Writes through to `target` and tells `line` (when it is given) what was written.
class WatchedStream final : public OutStream {
 public:
  WatchedStream(OutStream& target, std::shared_ptr<CursorLine> line)
      : target_(target), line_(std::move(line)) {}

  void write(std::string_view text) override {
    if (line_) line_->saw(text);
    target_.write(text);
  }
  void flush() override { target_.flush(); }

 private:
  OutStream& target_;
  std::shared_ptr<CursorLine> line_;
};

// Standard input one edited line at a time.
class EditedSource final : public ByteSource {
 public:
  EditedSource(OutStream& screen, std::shared_ptr<CursorLine> cursorLine)
      : screen_(screen),
        cursorLine_(std::move(cursorLine)),
        history_(history_init()),
        editor_(el_init("duskmire", stdin, stdout, stderr)) {
    if (!ready()) return;
    HistEvent event;
    history(history_, &event, H_SETSIZE, kHistoryLines);
    history(history_, &event, H_SETUNIQUE, 1);
    el_set(editor_, EL_CLIENTDATA, this);
    el_set(editor_, EL_PROMPT, &EditedSource::promptOf);
    el_set(editor_, EL_EDITOR, "emacs");
    el_set(editor_, EL_SIGNAL, 1);  // restores the terminal on a signal, follows resizing
    el_set(editor_, EL_HIST, history, history_);
    // A tab is typed text, as without the editor (there is nothing to complete).
    el_set(editor_, EL_BIND, "^I", "ed-insert", static_cast<const char*>(nullptr));
    el_source(editor_, nullptr);  // the player's own ~/.editrc, if any
  }
  ~EditedSource() override {
    if (editor_ != nullptr) el_end(editor_);
    if (history_ != nullptr) history_end(history_);
  }
  EditedSource(const EditedSource&) = delete;
  EditedSource& operator=(const EditedSource&) = delete;

  bool ready() const { return editor_ != nullptr && history_ != nullptr; }

  std::size_t read(char* buf, std::size_t size) override {
    if (pos_ == line_.size() && !nextLine()) return 0;
    const std::size_t n = line_.copy(buf, size, pos_);
    pos_ += n;
    return n;
  }

 private:
  static char* promptOf(EditLine* editor) {
    void* self = nullptr;
    el_get(editor, EL_CLIENTDATA, &self);
    return static_cast<EditedSource*>(self)->prompt_.data();
  }

  // Lets the player type one line; false at the end of input (Ctrl-D on an
  // empty line) or on a read error.
  bool nextLine() {
    for (;;) {
      placePrompt();
      int count = 0;
      const char* text = el_gets(editor_, &count);
      if (text != nullptr && count > 0) {
        line_.assign(text);
        break;
      }
      if (count < 0 && errno == EINTR) continue;
      return false;
    }
    pos_ = 0;
    cursorLine_->clear();  // the editor has ended the line on screen
    remember();
    return true;
  }

  // The editor draws from the start of the cursor's line, so it gets what the
  // game has already printed there as its prompt and draws it again in place.
  // Of a line wider than the terminal only the last row is drawn again.
  void placePrompt() {
    const std::string& shown = cursorLine_->text();
    int width = 0;
    el_get(editor_, EL_GETTC, "co", &width);
    const std::size_t columns = width > 0 ? static_cast<std::size_t>(width) : 0;
    prompt_ = columns == 0 ? shown : shown.substr(shown.size() - shown.size() % columns);
    if (!prompt_.empty()) screen_.write("\r");
    screen_.flush();
  }

  // Blank lines are not worth recalling. The line end is kept with the line:
  // recalled, the line then comes back with its trailing blanks.
  void remember() {
    if (line_.find_first_not_of(" \t\n") == std::string::npos) return;
    HistEvent event;
    history(history_, &event, H_ENTER, line_.c_str());
  }

  OutStream& screen_;
  std::shared_ptr<CursorLine> cursorLine_;
  History* history_;
  EditLine* editor_;
  std::string prompt_;
  std::string line_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<Console> open(OutStream& out, OutStream& err) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return std::nullopt;
  std::setlocale(LC_CTYPE, "");  // letters beyond ASCII in the terminal's own encoding
  auto cursorLine = std::make_shared<CursorLine>();
  auto source = std::make_unique<EditedSource>(out, cursorLine);
  if (!source->ready()) return std::nullopt;
  Console edited;
  edited.in = std::move(source);
  edited.out = std::make_unique<WatchedStream>(out, cursorLine);
  // Error reports land on the same screen line unless they are sent elsewhere.
  edited.err =
      std::make_unique<WatchedStream>(err, isatty(STDERR_FILENO) != 0 ? cursorLine : nullptr);
  return edited;
}

}  // namespace lineedit

#else  // built without libedit: input is always read plainly

namespace lineedit {

std::optional<Console> open(OutStream& /*out*/, OutStream& /*err*/) { return std::nullopt; }

}  // namespace lineedit

#endif
