#include "sys/console.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "sys/lineedit.h"
#include "sys/platform.h"
#include "sys/wrap.h"

InStream::InStream(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {}

int InStream::get() {
  const int c = next();
  if (c == '\n') {
    if (last_ == '\r' && (carriageReturnLines_.empty() || carriageReturnLines_.back() < line_)) {
      carriageReturnLines_.push_back(line_);
    }
    ++line_;
  }
  last_ = c;
  return c;
}

bool InStream::endedInCarriageReturn(int line) const {
  return std::binary_search(carriageReturnLines_.begin(), carriageReturnLines_.end(), line);
}

int InStream::next() {
  if (!pushback_.empty()) {
    const unsigned char c = static_cast<unsigned char>(pushback_.back());
    pushback_.pop_back();
    return c;
  }
  if (pos_ == buffer_.size()) {
    if (ended_ || !source_) return END_OF_INPUT;
    constexpr std::size_t kChunk = 4096;
    buffer_.resize(kChunk);
    const std::size_t n = source_->read(buffer_.data(), kChunk);
    buffer_.resize(n);
    pos_ = 0;
    if (n == 0) {
      ended_ = true;
      return END_OF_INPUT;
    }
  }
  const char c = buffer_[pos_++];
  if (tap_ != nullptr) tap_->push_back(c);
  return static_cast<unsigned char>(c);
}

void InStream::unget(int c) {
  if (c == END_OF_INPUT) return;
  if (c == '\n') --line_;
  last_ = END_OF_INPUT;  // what stood before `c` is not known here
  pushback_.push_back(static_cast<char>(c));
}

int InStream::peek() {
  const int c = get();
  unget(c);
  return c;
}

namespace {

class FileSource final : public ByteSource {
 public:
  explicit FileSource(std::FILE* file) : file_(file) {}
  ~FileSource() override { std::fclose(file_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::size_t read(char* buf, std::size_t size) override { return std::fread(buf, 1, size, file_); }

 private:
  std::FILE* file_;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}

  std::size_t read(char* buf, std::size_t size) override {
    const std::size_t n = bytes_.copy(buf, size, pos_);
    pos_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

// Set once a write to standard output has failed (a reader that closed its
// pipe while SIGPIPE is ignored, a full disk): nobody sees the game any more,
// so standard input counts as ended and the game ends the usual way.
bool outputLost = false;

class StdinSource final : public ByteSource {
 public:
  std::size_t read(char* buf, std::size_t size) override {
    if (!platform::stdinReady()) console::out().flush();
    if (outputLost) return 0;
    return platform::readStdin(buf, size);
  }
};

class StdoutStream final : public OutStream {
 public:
  StdoutStream() { std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16); }
  void write(std::string_view text) override {
    platform::textWritten(written_, text);
    put(text);
  }
  void writeAsIs(std::string_view text) override { put(text); }
  void flush() override {
    if (std::fflush(stdout) != 0) outputLost = true;
  }

 private:
  void put(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) outputLost = true;
    written_ += text.size();
  }

  std::size_t written_ = 0;  // bytes, since the game started
};

class StderrStream final : public OutStream {
 public:
  void write(std::string_view text) override {
    console::out().flush();
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
};

class MemoryOut final : public OutStream {
 public:
  void write(std::string_view text) override { text_ += text; }
  std::string text_;
};

// Standard output at a terminal: the text wrapped to the window's width (or to
// the width that DUSKMIRE_WRAP asks for).
class ScreenOut final : public OutStream {
 public:
  ScreenOut(OutStream& target, std::optional<std::size_t> fixedWidth)
      : target_(target), fixedWidth_(fixedWidth) {}

  void write(std::string_view text) override {
    unread_ = unread_ || !text.empty();
    target_.write(wrap_.add(text, width()));
  }
  void writeAsIs(std::string_view text) override {
    unread_ = unread_ || !text.empty();
    target_.write(wrap_.addAsIs(text, width()));
  }
  // Held-back words too: the player sees everything before typing.
  void flush() override {
    target_.write(wrap_.release(width()));
    target_.flush();
  }

  // An error report on the same screen: after everything before it, wrapped
  // alike, and written whole (standard error holds nothing back).
  void writeBeside(OutStream& err, std::string_view text) {
    flush();
    unread_ = unread_ || !text.empty();
    const std::size_t columns = width();
    std::string shown = wrap_.add(text, columns);
    shown += wrap_.release(columns);
    err.write(shown);
  }

  // The terminal's echo of a typed line moves the cursor too.
  void typed(std::string_view text) { wrap_.echoed(text, width()); }

  // The player has answered: everything written before has been seen.
  void answered() { unread_ = false; }
  bool unread() const { return unread_; }

  // At exit the cursor is left at the start of a row, for the shell's prompt.
  void finish() {
    flush();
    if (!wrap_.atRowStart()) write("\n");
    target_.flush();
  }

 private:
  std::size_t width() const { return fixedWidth_ ? *fixedWidth_ : platform::terminalColumns(); }

  OutStream& target_;
  std::optional<std::size_t> fixedWidth_;
  WordWrap wrap_;
  bool unread_ = false;  // text written since the player last answered
};

// Standard error on the same terminal as standard output shares its cursor.
class ScreenErr final : public OutStream {
 public:
  ScreenErr(ScreenOut& screen, OutStream& target) : screen_(screen), target_(target) {}
  void write(std::string_view text) override { screen_.writeBeside(target_, text); }

 private:
  ScreenOut& screen_;
  OutStream& target_;
};

// Standard input when standard output is a terminal.
class ScreenInput final : public ByteSource {
 public:
  ScreenInput(std::unique_ptr<ByteSource> source, ScreenOut& screen, bool echoed)
      : source_(std::move(source)), screen_(screen), echoed_(echoed) {}

  std::size_t read(char* buf, std::size_t size) override {
    screen_.flush();
    const std::size_t n = source_->read(buf, size);
    if (echoed_) screen_.typed(std::string_view(buf, n));
    screen_.answered();
    return n;
  }

 private:
  std::unique_ptr<ByteSource> source_;
  ScreenOut& screen_;
  bool echoed_;
};

struct Streams {
  InStream* in;
  OutStream* out;
  OutStream* err;
  ScreenOut* screen;  // standard output when it is a terminal, else none
};

// The real standard streams: a player at a terminal types through the line
// editor, and reads the text wrapped to the window; other input and output
// pass as they come.
class RealConsole {
 public:
  RealConsole() : edited_(lineedit::open(out_, err_)) {
    OutStream& out = edited_ ? *edited_->out : out_;
    OutStream& err = edited_ ? *edited_->err : err_;
    std::unique_ptr<ByteSource> source =
        edited_ ? std::move(edited_->in) : std::make_unique<StdinSource>();
    streams_ = Streams{nullptr, &out, &err, nullptr};
    if (platform::stdoutIsTerminal()) {
      screen_ = std::make_unique<ScreenOut>(out, WrapWidthSetting(std::getenv("DUSKMIRE_WRAP")));
      streams_.out = streams_.screen = screen_.get();
      if (platform::stderrSharesStdoutTerminal()) {
        screenErr_ = std::make_unique<ScreenErr>(*screen_, err);
        streams_.err = screenErr_.get();
      }
      source =
          std::make_unique<ScreenInput>(std::move(source), *screen_, platform::stdinIsTerminal());
    }
    in_ = std::make_unique<InStream>(std::move(source));
    streams_.in = in_.get();
  }

  const Streams& streams() const { return streams_; }

 private:
  StdoutStream out_;
  StderrStream err_;
  std::optional<lineedit::Console> edited_;
  std::unique_ptr<ScreenOut> screen_;
  std::unique_ptr<ScreenErr> screenErr_;
  std::unique_ptr<InStream> in_;
  Streams streams_{};
};

Streams& current() {
  static RealConsole real;
  static Streams streams = real.streams();
  return streams;
}

}  // namespace

std::unique_ptr<InStream> OpenDataFile(const char* name) {
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) return nullptr;
  return std::make_unique<InStream>(std::make_unique<FileSource>(file));
}

std::unique_ptr<InStream> MemoryStream(std::string bytes) {
  return std::make_unique<InStream>(std::make_unique<MemorySource>(std::move(bytes)));
}

namespace console {

InStream& in() { return *current().in; }
OutStream& out() { return *current().out; }
OutStream& err() { return *current().err; }

bool lastWordsUnread() { return current().screen != nullptr && current().screen->unread(); }

void flushAll() {
  if (current().screen != nullptr) {
    current().screen->finish();
  } else {
    out().flush();
  }
}

}  // namespace console

struct ConsoleCapture::Saved {
  Streams previous;
  std::unique_ptr<InStream> in;
  MemoryOut out;
  MemoryOut err;
};

ConsoleCapture::ConsoleCapture(std::string input) : saved_(std::make_unique<Saved>()) {
  saved_->previous = current();
  saved_->in = MemoryStream(std::move(input));
  current() = Streams{saved_->in.get(), &saved_->out, &saved_->err, nullptr};
}

ConsoleCapture::~ConsoleCapture() { current() = saved_->previous; }

const std::string& ConsoleCapture::out() const { return saved_->out.text_; }
const std::string& ConsoleCapture::err() const { return saved_->err.text_; }

void ConsoleCapture::clear() {
  saved_->out.text_.clear();
  saved_->err.text_.clear();
}
