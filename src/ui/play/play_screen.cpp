#include "ui/play/play_screen.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "game/definitions.h"
#include "game/player.h"
#include "game/services.h"
#include "game/share.h"
#include "game/speech.h"
#include "ui/common/accessibility.h"
#include "ui/common/buttons.h"
#include "ui/common/format.h"
#include "ui/common/navigator.h"
#include "ui/common/overlays.h"
#include "ui/common/page.h"
#include "ui/common/tiles.h"
#include "ui/play/completion_overlay.h"
#include "ui/play/grid_board.h"
#include "ui/play/letter_wheel.h"
#include "ui/play/play_widgets.h"
#include "ui/play/puzzle_preparation.h"
#include "ui/play/word_card.h"
#include "ui/play/word_review.h"
#include "ui/screens.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

// Room for a round button's shadow above and below it.
constexpr qreal kButtonShadow = 14;
// Below the two-column and the short arrangements.
constexpr qreal kBottomGap = 12;
// The grid's padding inside its part of the area.
constexpr QSizeF kGridPad(12, 8);
// Between the pill and the board's top edge.
constexpr qreal kPillGap = 6;

// Sound off and on without leaving the puzzle. Muting turns off the effects and the music;
// sound on brings back those that were on before (both when the puzzle opened muted).
RoundButton* makeMuteButton(PlayerNotifier& player) {
    auto* button = new RoundButton(Icon::volumeUp, QString(), 48);
    button->setFocusPolicy(Qt::TabFocus);
    auto wereOn = std::make_shared<std::pair<bool, bool>>(true, true);
    const auto show = [button](const Settings& s) {
        const bool muted = !s.soundOn && !s.musicOn;
        button->setIcon(muted ? Icon::volumeDown : Icon::volumeUp);
        button->setLabel(muted ? QStringLiteral("Turn sound on") : QStringLiteral("Mute sound"));
    };
    show(player.state().settings);
    QObject::connect(&player, &PlayerNotifier::stateChanged, button,
                     [show](const PlayerState& state) { show(state.settings); });
    button->setOnTap([&player, wereOn] {
        const Settings& s = player.state().settings;
        if (s.soundOn || s.musicOn) {
            *wereOn = {s.soundOn, s.musicOn};
            player.updateSettings(s.withSoundOn(false).withMusicOn(false));
        } else {
            player.updateSettings(s.withSoundOn(wereOn->first).withMusicOn(wereOn->second));
        }
    });
    return button;
}

}  // namespace

// ---------------------------------------------------------------- layout

PlayLayout choosePlayLayout(QSizeF area) {
    const qreal w = area.width();
    const qreal h = area.height();
    const bool wide = w > 1.15 * h;
    if (!wide) {
        return PlayLayout::narrow;
    }
    if (h < 430) {
        return PlayLayout::wideShort;
    }
    return w >= 700 ? PlayLayout::wide : PlayLayout::narrow;
}

PlayAreaRects layoutPlayArea(QSizeF area, qreal pillHeight, QSize gridCells) {
    PlayAreaRects r;
    const qreal W = area.width();
    const qreal H = area.height();
    const qreal s = playScale(area);
    r.scale = s;
    const qreal band = pillHeight + 10;
    const qreal strip = PreviewStrip::heightFor(s);
    const qreal wheelMax = PlayArea::kWheelMax * s;
    // The board a grid rectangle shows, in the area's coordinates (after the grid's padding).
    const auto boardIn = [&](const QRectF& grid) {
        const QRectF inner = grid.adjusted(kGridPad.width(), kGridPad.height(), -kGridPad.width(),
                                           -kGridPad.height());
        const GridLayout g =
            gridLayout(gridCells.width(), gridCells.height(), inner.size(), kGridPitch * s);
        return g.board.translated(inner.topLeft());
    };
    const bool knowsGrid = gridCells.width() > 0 && gridCells.height() > 0;
    r.layout = choosePlayLayout(area);
    switch (r.layout) {
        case PlayLayout::narrow: {
            const qreal actions = ActionRow::rowButtonSize(W, s) + kButtonShadow * s;
            const qreal free = qMax<qreal>(0, H - band - strip - actions - 8);
            const qreal gridH = free * 5 / 11;
            const qreal wheelH = free - gridH;
            r.pill = QRectF(0, 0, W, band);
            r.grid = QRectF(0, band, W, gridH);
            r.strip = QRectF(0, band + gridH, W, strip);
            r.wheel = QRectF(0, r.strip.bottom(), W, wheelH);
            r.actions = QRectF(0, r.wheel.bottom(), W, actions);
            break;
        }
        case PlayLayout::wide: {
            const qreal leftW = W * 5 / 9;
            const qreal rightW = W - leftW;
            const qreal actions = ActionRow::rowButtonSize(rightW, s) + kButtonShadow * s;
            const qreal bottom = qMax<qreal>(0, H - kBottomGap);
            r.pill = QRectF(0, 0, leftW, band);
            r.grid = QRectF(0, band, leftW, qMax<qreal>(0, H - band));
            if (knowsGrid) {
                // Pill and board together in the middle of the column: as much room above
                // the pill as below the board.
                const qreal boardH = boardIn(r.grid).height();
                const qreal group =
                    band + kGridPad.height() + boardH - (kGridPad.height() - kPillGap);
                const qreal top = qMax<qreal>(0, (H - group) / 2 - (kGridPad.height() - kPillGap));
                r.pill.moveTop(top);
                r.grid = QRectF(0, top + band, leftW, boardH + 2 * kGridPad.height());
            }
            // Strip, wheel and buttons together in the middle of theirs, the wheel no taller
            // than it is drawn.
            const qreal room = qMax<qreal>(0, bottom - strip - actions);
            const qreal wheelH = std::min({room, rightW, wheelMax});
            const qreal top = (room - wheelH) / 2;
            r.strip = QRectF(leftW, top, rightW, strip);
            r.wheel = QRectF(leftW, r.strip.bottom(), rightW, wheelH);
            r.actions = QRectF(leftW, r.wheel.bottom(), rightW, actions);
            break;
        }
        case PlayLayout::wideShort: {
            // Like the two columns, the row keeps a gap below it: the wheel and the last
            // button would otherwise sit on the window's bottom edge.
            const qreal h = qMax<qreal>(0, H - kBottomGap);
            const qreal columnW = 12 + ActionRow::columnButtonSize(h);
            const qreal rest = qMax<qreal>(0, W - columnW - 8);
            const qreal leftW = rest / 2;
            const qreal middleW = rest - leftW;
            r.pill = QRectF(0, 0, leftW, band);
            r.grid = QRectF(0, band, leftW, qMax<qreal>(0, h - band));
            r.strip = QRectF(leftW, 0, middleW, strip);
            r.wheel = QRectF(leftW, strip, middleW, qMax<qreal>(0, h - strip));
            r.actions = QRectF(leftW + middleW, 0, columnW, h);
            r.verticalActions = true;
            break;
        }
    }
    if (knowsGrid) {
        // The pill just above the board's top edge, where it would otherwise float.
        const qreal boardTop = boardIn(r.grid).top();
        r.pill.moveTop(qMax<qreal>(0, boardTop - band - kPillGap));
    }
    return r;
}

QString nextLabelFor(const PlayTarget& target, std::int64_t levelCount) {
    switch (target.mode) {
        case PlayMode::campaign:
            return nextTarget(target, levelCount).kind == NextTarget::Kind::campaignLevel
                       ? QStringLiteral("Next level")
                       : QStringLiteral("Finish");
        case PlayMode::daily:
        case PlayMode::archive:
        case PlayMode::code:
            return QStringLiteral("Done");
        case PlayMode::unlimited:
            break;
    }
    return QStringLiteral("Next puzzle");
}

// ---------------------------------------------------------------- PlayArea

PlayArea::PlayArea(PlayController& controller, std::function<void()> openBonusWords,
                   QWidget* parent)
    : QWidget(parent), controller_(controller), speech_(controller.target().puzzle) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Play area"));
    PlayController* c = &controller;
    grid_ = new GridBoard(this);
    pill_ = new ProgressPill(this);
    strip_ = new PreviewStrip([c] { c->clearSelection(); }, [c] { c->submit(); }, this);
    wheel_ = new LetterWheel(
        controller, [c] { c->submit(); }, this);
    wheel_->setMaxSide(PlayArea::kWheelMax);
    actions_ = new ActionRow(controller, std::move(openBonusWords), this);
    // A hint or a shuffle asked for with the pointer leaves the keyboard with the puzzle, not on
    // a button where the next Enter or Space would be taken for it.
    connect(actions_, &ActionRow::acted, this, [this] {
        if (isVisible()) {
            setFocus(Qt::OtherFocusReason);
        }
    });
    onThemeChange(this, [this] { place(); });
}

void PlayArea::refresh(bool feedbackVisible, bool extraCues) {
    const PuzzleSession& session = controller_.session();
    const PuzzlePtr& puzzle = controller_.target().puzzle;
    GridBoard::State board;
    board.puzzle = puzzle;
    board.revealed.assign(session.revealed().begin(), session.revealed().end());
    board.lastFill = controller_.lastFill();
    board.fillSerial = controller_.fillSerial();
    board.foundCount = static_cast<int>(session.found().size());
    const std::optional<SmartHint>& hint = controller_.pendingHint();
    if (hint) {
        board.hintCell = hint->startCell;
    }
    board.found.assign(session.found().begin(), session.found().end());
    grid_->setState(std::move(board));

    const auto band = bandLabel(puzzle->band());
    pill_->setText(QStringLiteral("%1 \u00b7 %2 of %3 words")
                       .arg(QString::fromUtf8(band.data(), static_cast<int>(band.size())))
                       .arg(session.found().size())
                       .arg(puzzle->placements().size()));

    strip_->setContent(QString::fromStdString(controller_.currentWord()), controller_.feedback(),
                       feedbackVisible);
    if (hint && !hint->firstLetter.empty()) {
        wheel_->setHintLetter(hint->firstLetter.front());
    } else {
        wheel_->setHintLetter(std::nullopt);
    }
    wheel_->setExtraCues(extraCues);
    wheel_->sync();
    actions_->refresh();
    const QString description = speech_.areaDescription(controller_.wheel(), session);
    if (description != accessibleDescription()) {
        setAccessibleDescription(description);
    }
    place();
}

void PlayArea::walk(int key) {
    const std::vector<int>& order = speech_.order();
    if (order.empty()) {
        return;
    }
    const int last = static_cast<int>(order.size()) - 1;
    const bool started = walkWord_ >= 0;
    walkWord_ = std::max(walkWord_, 0);
    const int index = order[static_cast<std::size_t>(walkWord_)];
    const Puzzle& puzzle = *controller_.target().puzzle;
    const Placement& word = puzzle.placements()[static_cast<std::size_t>(index)];
    QString edge;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int to =
            !started ? 0 : std::clamp(walkWord_ + (key == Qt::Key_Down ? 1 : -1), 0, last);
        if (started && to == walkWord_) {
            edge = key == Qt::Key_Down ? QStringLiteral("Last word. ")
                                       : QStringLiteral("First word. ");
        }
        walkWord_ = to;
        walkLetter_ = 0;
        emit announce(edge + speech_.wordLine(order[static_cast<std::size_t>(walkWord_)],
                                              controller_.session()));
        return;
    }
    const int to =
        !started ? 0
                 : std::clamp(walkLetter_ + (key == Qt::Key_Right ? 1 : -1), 0, word.length() - 1);
    if (started && to == walkLetter_) {
        edge = key == Qt::Key_Right ? QStringLiteral("End of word. ")
                                    : QStringLiteral("Start of word. ");
    }
    walkLetter_ = to;
    const int cell = puzzle.cellsOf(word)[static_cast<std::size_t>(walkLetter_)];
    emit announce(edge + QStringLiteral("%1, %2 letter: %3")
                             .arg(speech_.wordName(index), ordinalWord(walkLetter_ + 1),
                                  speech_.cellText(cell, controller_.session())));
}

void PlayArea::resizeEvent(QResizeEvent*) {
    place();
}

void PlayArea::place() {
    const qreal scale = playScale(QSizeF(size()));
    pill_->setScale(scale);
    strip_->setScale(scale);
    actions_->setScale(scale);
    grid_->setMaxPitch(kGridPitch * scale);
    wheel_->setMaxSide(kWheelMax * scale);
    const int pillH = pill_->sizeHint().height();
    QSize cells;
    if (const PuzzlePtr& puzzle = grid_->state().puzzle) {
        cells = QSize(puzzle->cols(), puzzle->rows());
    }
    rects_ = layoutPlayArea(QSizeF(size()), pillH, cells);
    const QRectF band = rects_.pill;
    const qreal pillW = qMin<qreal>(pill_->sizeHint().width(), band.width() - 16);
    pill_->setGeometry(
        QRectF(band.center().x() - pillW / 2, band.top() + 6, pillW, pillH).toRect());
    grid_->setGeometry(
        rects_.grid
            .adjusted(kGridPad.width(), kGridPad.height(), -kGridPad.width(), -kGridPad.height())
            .toRect());
    strip_->setGeometry(rects_.strip.toRect());
    wheel_->setGeometry(rects_.wheel.toRect());
    actions_->setVertical(rects_.verticalActions);
    actions_->setGeometry(rects_.actions.toRect());
}

void PlayArea::keyPressEvent(QKeyEvent* event) {
    if (!playKey(event)) {
        event->ignore();
    }
}

bool PlayArea::playKey(QKeyEvent* event) {
    // Key presses and their repeats only; nothing once the puzzle is complete.
    if (event->type() != QEvent::KeyPress || controller_.summary()) {
        return false;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        const int key = event->key();
        if (key == PlayKeys::kFoundWords) {
            emit foundWordsRequested();
            return true;
        }
        if (key == PlayKeys::kBonusWords) {
            emit bonusWordsRequested();
            return true;
        }
        const HintType hints[] = {HintType::revealLetter, HintType::smartHint,
                                  HintType::revealWord};
        for (std::size_t i = 0; i < std::size(hints); ++i) {
            if (key == PlayKeys::kHints[i]) {
                controller_.useHint(hints[i]);
                return true;
            }
        }
        if (key == PlayKeys::kTakeBack) {
            controller_.backspace();
            return true;
        }
        return false;
    }
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) {
        return false;  // Alt+Left and the like belong to the window
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            controller_.submit();
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            controller_.backspace();
            return true;
        case Qt::Key_Escape:
            if (controller_.selection().empty()) {
                return false;  // the window takes it: back
            }
            controller_.clearSelection();
            return true;
        case Qt::Key_Space:
            controller_.shuffle();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (mods != Qt::NoModifier) {
                return false;
            }
            walk(event->key());
            return true;
        default:
            break;
    }
    const QString text = event->text();
    if (text.size() == 1 && wheelLetterOf(text[0])) {
        controller_.typeLetter(text[0]);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- PlayScreen

PlayScreen::PlayScreen(const PlayTarget& target, QWidget* parent)
    : GameScaffold(QString::fromStdString(target.title()), true, 0.12, parent),
      services_(servicesProvider()),
      player_(&playerProvider()) {
    PlayerNotifier& player = *player_;
    controller_ = new PlayController(target, player, *services_->sound);
    if (Speech* speech = services_->speech.get()) {
        // Read aloud, where the player asked for it.
        connect(controller_, &PlayController::wordPlaced, this,
                [speech](const std::string& word) { speech->wordPlaced(word); });
    }
    extraCues_ = player.state().settings.extraCues;
    coins_ = player.state().coins;

    auto* help = new RoundButton(Icon::help, QStringLiteral("How to play"), 48);
    help->setOnTap([this] {
        showHowToPlay(this);
        reclaimFocusWhenClosed(nullptr);
    });
    help->setFocusPolicy(Qt::TabFocus);
    addAction(help);
    addAction(makeMuteButton(player));
    chip_ = new CoinChip;
    chip_->setCoins(coins_);
    chip_->setOnTap([this] { push(this, createCoinsScreen()); });
    chip_->setFocusPolicy(Qt::TabFocus);
    addAction(chip_);
    if (RoundButton* back = backButton()) {
        back->setFocusPolicy(Qt::TabFocus);
    }

    area_ = new PlayArea(*controller_, [this] { openBonusWords(); });
    announcer_ = new Announcer(this);
    connect(area_, &PlayArea::announce, announcer_, &Announcer::announce);
    spokenWheel_ = controller_->wheel();
    if (controller_->feedback()) {
        spokenSerial_ = controller_->feedback()->serial;
    }
    connect(area_, &PlayArea::foundWordsRequested, this, &PlayScreen::openFoundWords);
    connect(area_, &PlayArea::bonusWordsRequested, this, &PlayScreen::openBonusWords);
    connect(area_->grid(), &GridBoard::wordsTapped, this, &PlayScreen::defineWords);
    // Progress that is not on disk is said here too, not only once the player is back home.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    saveFailedNotice_ = makeSaveFailedBanner();
    saveFailedNotice_->setVisible(player.saveFailed());
    column->addWidget(saveFailedNotice_);
    column->addWidget(area_, 1);
    setBody(body);
    connect(&player, &PlayerNotifier::saveFailedChanged, this, [this](bool failed) {
        const bool appeared = failed && saveFailedNotice_->isHidden();
        saveFailedNotice_->setVisible(failed);
        if (appeared) {
            announceNameChange(saveFailedNotice_);
        }
    });

    hideFeedback_.setSingleShot(true);
    hideFeedback_.setInterval(kFeedbackMs);
    connect(&hideFeedback_, &QTimer::timeout, this, [this] {
        feedbackVisible_ = false;
        refresh();
    });
    connect(controller_, &PlayController::changed, this, &PlayScreen::onControllerChanged);
    area_->actions()->setCoins(coins_);
    connect(&player, &PlayerNotifier::stateChanged, this, [this](const PlayerState& state) {
        if (state.coins != coins_) {
            coins_ = state.coins;
            chip_->setCoins(coins_);
            area_->actions()->setCoins(coins_);
        }
        if (state.settings.extraCues != extraCues_) {
            extraCues_ = state.settings.extraCues;
            refresh();
        }
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    controller_->resume();
                } else {
                    controller_->pause();
                }
            });
    // The puzzle's keys act on the puzzle from every button of the page as well (see
    // PlayArea::playKey).
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if ((button->focusPolicy() & Qt::TabFocus) != 0) {
            button->installEventFilter(this);
            keyedButtons_.insert(button);
        }
    }
    refresh();
}

PlayScreen::~PlayScreen() {
    hideFeedback_.stop();
    disconnect(controller_, nullptr, this, nullptr);
    if (watchedWindow_ != nullptr) {
        watchedWindow_->removeEventFilter(this);
    }
    // The screen stops listening before the final save, which changes the player's state.
    if (player_) {
        disconnect(player_, nullptr, this, nullptr);
    }
    endVisit();
    // Children of this page still refer to the controller while they are torn down. Nothing
    // in it holds the services, so a deletion that never comes (the program ending) releases
    // nothing late.
    controller_->deleteLater();
}

void PlayScreen::endVisit() {
    if (ended_ || !player_) {
        return;
    }
    ended_ = true;
    try {
        controller_->dispose();
    } catch (...) {
        // Leaving the screen never fails.
    }
}

void PlayScreen::refresh() {
    area_->refresh(feedbackVisible_, extraCues_);
}

QString PlayScreen::newsOfChange() {
    QString news;
    const std::optional<PlayFeedback>& feedback = controller_->feedback();
    if (feedback && feedback->serial != spokenSerial_) {
        spokenSerial_ = feedback->serial;
        news = area_->speech().feedbackText(*feedback, *controller_);
    } else if (controller_->wheel() != spokenWheel_) {
        news = QStringLiteral("Letters shuffled: ") + spelledLetters(controller_->wheel());
    }
    spokenWheel_ = controller_->wheel();
    return news;
}

void PlayScreen::onControllerChanged() {
    const QString news = newsOfChange();
    const std::optional<PlayFeedback>& feedback = controller_->feedback();
    if (feedback && feedback->serial != feedbackSerial_) {
        feedbackSerial_ = feedback->serial;
        feedbackVisible_ = true;
        hideFeedback_.start();
    }
    refresh();
    if (controller_->summary() && overlay_ == nullptr) {
        overlay_ = new CompletionOverlay(
            controller_->target(), *controller_->summary(),
            nextLabelFor(controller_->target(), playerProvider().levelCount()),
            [this] { goNext(); }, [this] { goToMenu(); }, this);
        // Every grid word, then the bonus words found: each opens its meaning.
        const PuzzleSession& session = controller_->session();
        std::vector<std::string> words = controller_->target().puzzle->words();
        words.insert(words.end(), session.bonus().begin(), session.bonus().end());
        overlay_->setWords(
            words, definitionCardOpener(wordsStillToFind(*controller_->target().puzzle, session)));
        // The card takes the keyboard, and a screen reader then reads its title and the way
        // on, cutting short anything said just before: the last word and what the puzzle paid
        // are said with the way on instead.
        const CompletionSummary& summary = *controller_->summary();
        QString facts =
            QStringLiteral("%1 Time %2.")
                .arg(completionTitle(controller_->target()), spokenDuration(summary.timeMs));
        facts += summary.alreadyCollected
                     ? QStringLiteral(" Reward already collected.")
                     : QStringLiteral(" Plus %1 coins.").arg(formatNumber(summary.totalCoins()));
        overlay_->nextButton()->setAccessibleDescription(
            news.isEmpty() ? facts : news + QLatin1Char(' ') + facts);
        shareFrom(*overlay_);
        overlay_->setReview([this] { openReview(); });
        overlay_->setGeometry(rect());
        overlay_->raise();
        overlay_->show();
    } else if (overlay_ == nullptr) {
        announcer_->announce(news);
    }
}

void PlayScreen::shareFrom(CompletionOverlay& overlay) {
    PlayerNotifier& player = playerProvider();
    const PlayTarget& target = controller_->target();
    QString result;
    QString spoken;
    if (target.mode == PlayMode::daily || target.mode == PlayMode::archive) {
        // The day's own result: a replay copies the first play's.
        if (const auto shared = shareableResult(player.state(), target.day)) {
            result = QString::fromStdString(resultText(*shared));
            spoken = QString::fromStdString(resultSpoken(*shared));
        }
    }
    const std::optional<std::string> code = player.codeOf(target);
    overlay.setSharing(result, spoken, code ? QString::fromStdString(*code) : QString());
}

void PlayScreen::openReview() {
    const PuzzleSession& session = controller_->session();
    const std::vector<std::string> found(session.bonus().begin(), session.bonus().end());
    QPointer<QWidget> back = overlay_ != nullptr ? overlay_->reviewButton() : nullptr;
    showWordReview(this, QStringLiteral("Word review"),
                   reviewOf(*controller_->target().puzzle, found), [back] {
                       if (back) {
                           back->setFocus(Qt::OtherFocusReason);
                       }
                   });
}

void PlayScreen::openBonusWords() {
    const auto& found = controller_->session().bonus();
    const std::vector<std::string> words(found.begin(), found.end());
    QPointer<PlayArea> area(area_);
    new BottomSheet(
        this, QStringLiteral("Bonus words"),
        createBonusWordsContent(words, definitionCardOpener(wordsStillToFind(
                                           *controller_->target().puzzle, controller_->session()))),
        [area] {
            if (area) {
                area->setFocus();
            }
        });
}

void PlayScreen::openFoundWords() {
    const PuzzleSession& session = controller_->session();
    std::vector<std::string> words(session.found().begin(), session.found().end());
    words.insert(words.end(), session.bonus().begin(), session.bonus().end());
    QPointer<PlayArea> area(area_);
    showFoundWords(this, words, wordsStillToFind(*controller_->target().puzzle, session), [area] {
        if (area && area->isVisible()) {
            area->setFocus();
        }
    });
}

void PlayScreen::defineWords(const std::vector<std::string>& words) {
    if (words.empty() || overlay_ != nullptr) {
        return;
    }
    const std::vector<std::string> hidden =
        wordsStillToFind(*controller_->target().puzzle, controller_->session());
    QPointer<PlayArea> area(area_);
    const auto refocus = [area] {
        if (area && area->isVisible()) {
            area->setFocus();
        }
    };
    if (words.size() == 1) {
        showWordCard(this, words.front(), hidden, refocus);
    } else {
        showFoundWords(this, words, hidden, refocus);
    }
}

void PlayScreen::reclaimFocusWhenClosed(QWidget* overlay) {
    if (overlay == nullptr) {
        // The dialog just opened is the newest overlay of the window.
        const auto dialogs = window()->findChildren<DialogOverlay*>(Qt::FindDirectChildrenOnly);
        if (!dialogs.isEmpty()) {
            overlay = dialogs.back();
        }
    }
    if (overlay == nullptr) {
        return;
    }
    QPointer<PlayArea> area(area_);
    connect(overlay, &QObject::destroyed, area_, [area] {
        if (area && area->isVisible()) {
            area->setFocus();
        }
    });
}

void PlayScreen::startPlay() {
    if (started_) {
        return;
    }
    started_ = true;
    controller_->start();
    PlayerNotifier& player = playerProvider();
    if (controller_->target().standIn) {
        toast(this, QStringLiteral("This level could not be read from the game's files, so a "
                                   "spare puzzle takes its place."));
    }
    if (!player.state().tutorialSeen) {
        // Marked first, so that it never opens by itself a second time.
        player.markTutorialSeen();
        showHowToPlay(this);
        reclaimFocusWhenClosed(nullptr);
    }
}

void PlayScreen::showEvent(QShowEvent* event) {
    GameScaffold::showEvent(event);
    area_->setFocus();
    if (QWidget* w = window(); w != watchedWindow_ && w != this) {
        if (watchedWindow_ != nullptr) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = w;
        // Minimising the window is the desktop's way of sending the game to the background.
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, this, [this] { watchedWindow_ = nullptr; });
    }
    if (!started_) {
        QPointer<PlayScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible()) {
                self->startPlay();
            }
        });
    }
}

// The keyboard given to the page goes to the play area. (A focus proxy would do the same, but
// Tab would then stop on the page and jump back into the area, never reaching Back, "How to
// play" or the coins.)
void PlayScreen::focusInEvent(QFocusEvent* event) {
    GameScaffold::focusInEvent(event);
    area_->setFocus(event->reason());
    // Assistive technology hears of the page's focus after this handler, that is after the
    // area's, and would take the page for the keyboard's place: it is told the area again.
    QTimer::singleShot(0, area_, [area = area_] {
        if (area->hasFocus()) {
            QAccessibleEvent focus(area, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    });
}

bool PlayScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && keyedButtons_.contains(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The arrows read the crossword only from the play area; on a button they stay its own.
        const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                           key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
        const bool emptyEnter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                                controller_->selection().empty() && !controller_->summary();
        if (!arrow && area_->playKey(key)) {
            area_->setFocus(Qt::OtherFocusReason);
            // Enter on a hint's button submits, as everywhere on the page; with nothing spelled
            // the player is told which key buys the hint instead of hearing nothing.
            const auto& buttons = area_->actions()->buttons();
            const HintType hints[] = {HintType::revealLetter, HintType::smartHint,
                                      HintType::revealWord};
            for (std::size_t i = 0; emptyEnter && i < std::size(hints); ++i) {
                if (watched == buttons[i + 2]) {
                    announcer_->announce(
                        QStringLiteral("Nothing spelled to submit. Control %1 buys %2.")
                            .arg(i + 1)
                            .arg(buttons[i + 2]->label()));
                }
            }
            return true;
        }
    }
    if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange) {
        if (watchedWindow_->isMinimized()) {
            controller_->pause();
        } else {
            controller_->resume();
        }
    }
    return GameScaffold::eventFilter(watched, event);
}

void PlayScreen::resizeEvent(QResizeEvent* event) {
    GameScaffold::resizeEvent(event);
    if (overlay_ != nullptr) {
        overlay_->setGeometry(rect());
    }
}

void PlayScreen::goNext() {
    Navigator* nav = Navigator::of(this);
    if (leaving_ || nav == nullptr) {
        return;
    }
    PlayerNotifier& player = playerProvider();
    const PlayTarget& target = controller_->target();
    const NextTarget next = nextTarget(target, player.levelCount());
    switch (next.kind) {
        case NextTarget::Kind::campaignLevel:
            if (QWidget* page = createLevelPlayScreen(this, next.level)) {
                leaving_ = true;
                nav->replace(page);
                return;
            }
            break;
        case NextTarget::Kind::unlimitedPuzzle:
            if (overlay_ == nullptr) {
                break;
            }
            {
                // Made on a worker; "Main menu" still works meanwhile and drops it.
                const Band band = target.puzzle->band();
                overlay_->preparation()->start(
                    [band](QObject* context, Callback<PlayTarget> done) {
                        playerProvider().prepareUnlimitedTarget(band, context, std::move(done));
                    },
                    [this](const PlayTarget& made) {
                        if (Navigator* n = Navigator::of(this); n != nullptr && !leaving_) {
                            leaving_ = true;
                            n->replace(createPlayScreen(made));
                        }
                    });
            }
            return;
        case NextTarget::Kind::none:
            break;
    }
    leaving_ = nav->pop();
}

void PlayScreen::goToMenu() {
    if (Navigator* nav = Navigator::of(this)) {
        nav->popToRoot();
    }
}

QWidget* createPlayScreen(const PlayTarget& target) {
    return new PlayScreen(target);
}

QWidget* createLevelPlayScreen(QWidget* from, std::int64_t level) {
    try {
        return new PlayScreen(playerProvider().campaignTarget(level));
    } catch (const std::exception&) {
        toast(from, QStringLiteral("Level %1 could not be opened: the game's level files are "
                                   "damaged. Reinstalling Lettora repairs them.")
                        .arg(level));
        return nullptr;
    }
}

}  // namespace lettora::ui
