#include "game/play_controller.h"

#include <fmt/format.h>

#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "engine/json_numbers.h"

namespace lettora {

namespace {

std::string praiseFor(std::size_t length) {
    if (length <= 3) {
        return "Nice!";
    }
    switch (length) {
        case 4:
            return "Good!";
        case 5:
            return "Great!";
        case 6:
            return "Excellent!";
        default:
            return "Amazing!";
    }
}

// A saved count that is a non-negative integer, or none.
std::optional<std::int64_t> savedCount(const Json& saved, const char* key) {
    const auto it = saved.find(key);
    if (it == saved.end()) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> v = exactInteger(*it);
    return v && *v >= 0 ? v : std::nullopt;
}

}  // namespace

std::string smartHintText(const SmartHint& hint) {
    std::string letter = hint.firstLetter;
    std::transform(letter.begin(), letter.end(), letter.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    });
    return fmt::format("A {}-letter word starts with {}", hint.length, letter);
}

// ---- stopwatch ----

Stopwatch::TimeSource Stopwatch::steadyClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

Stopwatch::Stopwatch(TimeSource source) : source_(std::move(source)) {}

void Stopwatch::start() {
    if (!running_) {
        running_ = true;
        startedAt_ = source_();
    }
}

void Stopwatch::stop() {
    if (running_) {
        accumulated_ += source_() - startedAt_;
        running_ = false;
    }
}

std::int64_t Stopwatch::elapsedMs() const {
    return accumulated_ + (running_ ? source_() - startedAt_ : 0);
}

// ---- controller ----

PlayController::PlayController(PlayTarget target, PlayerNotifier& notifier, AudioSound& sound,
                               Stopwatch::TimeSource time, QObject* parent)
    : QObject(parent),
      target_(std::move(target)),
      notifier_(notifier),
      sound_(sound),
      session_(target_.puzzle),
      stopwatch_(std::move(time)) {
    restore();
    stopwatch_.start();
}

std::int64_t PlayController::elapsedMs() const {
    return baseElapsedMs_ + stopwatch_.elapsedMs();
}

std::string PlayController::currentWord() const {
    std::string word;
    for (int slot : selection_) {
        word += wheel_[static_cast<std::size_t>(slot)];
    }
    return word;
}

void PlayController::notify() {
    if (!disposed_) {
        emit changed();
    }
}

void PlayController::restore() {
    const Puzzle& puzzle = *target_.puzzle;
    wheel_ = puzzle.wheel();
    session_ = PuzzleSession(target_.puzzle);
    if (target_.replay) {
        return;  // a replay always starts fresh and is never saved
    }
    const std::optional<std::string> text = notifier_.session(target_.sessionKey());
    if (!text) {
        return;
    }
    const Json saved = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!saved.is_object()) {
        return;
    }
    try {
        session_ = PuzzleSession::fromJson(target_.puzzle, saved);
    } catch (const std::exception&) {
        session_ = PuzzleSession(target_.puzzle);
        return;
    }
    if (const auto elapsed = savedCount(saved, "elapsed_ms")) {
        baseElapsedMs_ = *elapsed;
    }
    if (const auto hints = savedCount(saved, "hints")) {
        hints_ = static_cast<int>(std::min<std::int64_t>(*hints, std::numeric_limits<int>::max()));
    }
    // Saved before the count was kept: every word found counts as spelled.
    const auto found = static_cast<std::int64_t>(session_.found().size());
    spelled_ = std::min(savedCount(saved, "words").value_or(found), found);
    const auto wheel = saved.find("wheel");
    if (wheel != saved.end() && wheel->is_string()) {
        const auto& order = wheel->get_ref<const std::string&>();
        // A saved shuffle survives; letters of some other wheel do not.
        if (Puzzle::sortLetters(order) == Puzzle::sortLetters(puzzle.wheel())) {
            wheel_ = order;
        }
    }
}

void PlayController::save() {
    if (target_.replay || summary_) {
        return;
    }
    Json saved = session_.toJson();
    saved["elapsed_ms"] = elapsedMs();
    saved["hints"] = hints_;
    saved["words"] = spelled_;
    saved["wheel"] = wheel_;
    if (target_.mode == PlayMode::unlimited) {
        // The generated puzzle exists nowhere else.
        saved["puzzle"] = target_.puzzle->encode();
    }
    // Never throws: text that is not UTF-8 is written with replacement characters.
    notifier_.saveSession(target_.sessionKey(),
                          saved.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void PlayController::start() {
    if (session_.isComplete() && !summary_) {
        finish();
        notify();
        return;
    }
    if (target_.mode == PlayMode::unlimited) {
        save();
    }
}

bool PlayController::touched(WheelGesture::Change change) {
    switch (change) {
        case WheelGesture::Change::added:
            sound_.play(Sfx::select);
            notify();
            return true;
        case WheelGesture::Change::removedLast:
            notify();
            return false;
        case WheelGesture::Change::none:
            break;
    }
    return false;
}

bool PlayController::touch(int slot) {
    if (summary_) {
        return false;
    }
    return touched(WheelGesture::touch(selection_, slot, static_cast<int>(wheel_.size())));
}

int PlayController::lettersOnOffer() const {
    return summary_ ? 0 : static_cast<int>(wheel_.size());
}

void PlayController::pressAt(const WheelGeometry& wheel, WheelPoint point) {
    // A finished puzzle takes no letters; the gesture still runs so that its release is seen.
    touched(gesture_.pressAt(selection_, wheel, point, lettersOnOffer()));
}

void PlayController::dragTo(const WheelGeometry& wheel, WheelPoint point) {
    touched(gesture_.moveTo(selection_, wheel, point, lettersOnOffer()));
}

bool PlayController::releaseGesture() {
    // The letter the pointer stopped in first: a drag may end at a letter's edge.
    touched(gesture_.settle(selection_, lettersOnOffer()));
    switch (gesture_.release()) {
        case WheelGesture::Finish::submit:
            return true;
        case WheelGesture::Finish::removeLast:
            backspace();
            return false;
        case WheelGesture::Finish::none:
            break;
    }
    return false;
}

std::optional<char> wheelLetterOf(QChar typed) {
    const char16_t c = typed.unicode();
    if (c >= u'a' && c <= u'z') {
        return static_cast<char>(c);
    }
    if (c >= u'A' && c <= u'Z') {
        return static_cast<char>(c - u'A' + u'a');
    }
    if (c == u'\u0130' || c == u'\u0131') {  // İ, ı
        return 'i';
    }
    return std::nullopt;
}

bool PlayController::typeLetter(QChar letter) {
    const std::optional<char> wheelLetter = wheelLetterOf(letter);
    if (!wheelLetter) {
        return false;
    }
    const char c = *wheelLetter;
    for (int slot = 0; slot < static_cast<int>(wheel_.size()); ++slot) {
        if (wheel_[static_cast<std::size_t>(slot)] == c &&
            std::find(selection_.begin(), selection_.end(), slot) == selection_.end()) {
            return touch(slot);
        }
    }
    return false;
}

void PlayController::backspace() {
    if (!selection_.empty()) {
        selection_.pop_back();
        notify();
    }
}

void PlayController::clearSelection() {
    if (!selection_.empty()) {
        selection_.clear();
        notify();
    }
}

std::optional<SubmitResult> PlayController::submit() {
    if (summary_ || selection_.empty()) {
        return std::nullopt;
    }
    const std::string word = currentWord();
    selection_.clear();
    SubmitResult result = session_.submit(word);
    lastFill_.clear();
    int coins = 0;
    switch (result.kind) {
        case SubmitKind::found:
            lastFill_ = result.cells;
            ++fillSerial_;
            ++spelled_;
            if (!target_.replay) {
                notifier_.wordFound(false);
            }
            dropPendingHintIfFound();
            sound_.play(Sfx::correct);
            say(FeedbackTone::good, praiseFor(word.size()));
            break;
        case SubmitKind::bonus: {
            coins = target_.replay ? 0 : notifier_.wordFound(true);
            sound_.play(Sfx::bonus);
            say(FeedbackTone::bonus, coins == 0 ? std::string("Bonus word!")
                                                : fmt::format("Bonus word! +{} coin", coins));
            break;
        }
        case SubmitKind::bonusRepeat:
            say(FeedbackTone::neutral, "Bonus word already found");
            break;
        case SubmitKind::alreadyFound:
            say(FeedbackTone::neutral, "Already found");
            break;
        case SubmitKind::notAWord:
            sound_.play(Sfx::wrong);
            say(FeedbackTone::bad, "Not in the word list");
            break;
        case SubmitKind::tooShort:
            say(FeedbackTone::neutral, "Words need 3 or more letters");
            break;
    }
    feedback_->word = word;
    feedback_->submitted = result.kind;
    feedback_->coins = coins;
    if (result.kind == SubmitKind::found || result.kind == SubmitKind::bonus) {
        emit wordPlaced(word);
    }
    afterChange();
    return result;
}

void PlayController::shuffle() {
    if (summary_) {
        return;
    }
    selection_.clear();
    const std::string before = wheel_;
    auto* random = QRandomGenerator::global();
    for (int attempt = 0; attempt < 6; ++attempt) {
        for (std::size_t i = wheel_.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(random->bounded(static_cast<quint32>(i)));
            std::swap(wheel_[i - 1], wheel_[j]);
        }
        if (wheel_ != before) {
            break;
        }
    }
    sound_.play(Sfx::shuffle);
    save();
    notify();
}

bool PlayController::useHint(HintType type) {
    if (summary_) {
        return false;
    }
    if (type == HintType::smartHint && pendingHint_) {
        // Already paid for: say it again for free.
        say(FeedbackTone::neutral, smartHintText(*pendingHint_));
        feedback_->hint = type;
        notify();
        return true;
    }
    if (!notifier_.buyHint(type)) {
        say(FeedbackTone::bad, "Not enough coins");
        feedback_->hint = type;
        notify();
        return false;
    }
    lastFill_.clear();
    // A paid hint with nothing to do is refunded; the previous message stays.
    const auto refund = [&] {
        notifier_.refundHint(type);
        notify();
        return false;
    };
    switch (type) {
        case HintType::revealWord: {
            const auto result = session_.revealWord();
            if (!result) {
                return refund();
            }
            lastFill_ = result->cells;
            ++fillSerial_;
            say(FeedbackTone::neutral, "Word revealed");
            break;
        }
        case HintType::smartHint: {
            const auto hint = session_.smartHint();
            if (!hint) {
                return refund();
            }
            pendingHint_ = hint;
            pendingHintWord_ = wordAt(hint->startCell, hint->length);
            say(FeedbackTone::neutral, smartHintText(*hint));
            break;
        }
        case HintType::revealLetter: {
            const auto cell = session_.revealLetter();
            if (!cell) {
                return refund();
            }
            lastFill_ = {*cell};
            ++fillSerial_;
            say(FeedbackTone::neutral, "Letter revealed");
            break;
        }
    }
    feedback_->hint = type;
    ++hints_;
    dropPendingHintIfFound();
    sound_.play(Sfx::hint);
    afterChange();
    return true;
}

void PlayController::dropPendingHintIfFound() {
    if (pendingHint_ && pendingHintWord_ && session_.found().contains(*pendingHintWord_)) {
        pendingHint_.reset();
        pendingHintWord_.reset();
    }
}

std::optional<std::string> PlayController::wordAt(int cell, int length) const {
    const Puzzle& puzzle = *target_.puzzle;
    for (const Placement& p : puzzle.placements()) {
        if (p.length() == length && puzzle.cellIndex(p.row, p.col) == cell &&
            !session_.found().contains(p.word)) {
            return p.word;
        }
    }
    return std::nullopt;
}

void PlayController::say(FeedbackTone tone, std::string text) {
    ++feedbackSerial_;
    PlayFeedback feedback;
    feedback.tone = tone;
    feedback.text = std::move(text);
    feedback.serial = feedbackSerial_;
    feedback_ = std::move(feedback);
}

void PlayController::afterChange() {
    if (session_.isComplete() && !summary_) {
        finish();
    } else {
        save();
    }
    notify();
}

void PlayController::finish() {
    stopwatch_.stop();
    reportPlaytime();
    summary_ = notifier_.completePuzzle(target_, static_cast<std::int64_t>(session_.bonus().size()),
                                        hints_, elapsedMs(), spelled_);
    pendingHint_.reset();
    pendingHintWord_.reset();
    sound_.play(Sfx::complete);
}

void PlayController::reportPlaytime() {
    const std::int64_t reading = stopwatch_.elapsedMs();
    if (!target_.replay) {
        notifier_.addPlaytime(reading - reportedMs_);
    }
    reportedMs_ = reading;
}

void PlayController::pause() {
    if (stopwatch_.isRunning()) {
        stopwatch_.stop();
        reportPlaytime();
        save();
    }
}

void PlayController::resume() {
    if (!summary_) {
        stopwatch_.start();
    }
}

void PlayController::dispose() {
    if (disposed_) {
        return;
    }
    stopwatch_.stop();
    reportPlaytime();
    save();
    disposed_ = true;
}

}  // namespace lettora
