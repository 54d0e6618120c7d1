#include "ui/progress/unlimited_screen.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/difficulty.h"
#include "game/economy.h"
#include "game/play_target.h"
#include "game/player.h"
#include "game/services.h"
#include "ui/common/accessibility.h"
#include "ui/common/buttons.h"
#include "ui/common/format.h"
#include "ui/common/overlays.h"
#include "ui/common/page.h"
#include "ui/common/painting.h"
#include "ui/common/text_field.h"
#include "ui/screens.h"

namespace lettora::ui {

namespace {

// Keeps "3–4" together: a line may otherwise break after the dash.
const QChar kWordJoiner(0x2060);

QString bandDescription(Band band) {
    switch (band) {
        case Band::beginner:
            return QStringLiteral("Short, everyday words on a small wheel.");
        case Band::easy:
            return QStringLiteral("Five-letter wheels with familiar words.");
        case Band::medium:
            return QStringLiteral("Bigger grids and a wider vocabulary.");
        case Band::hard:
            return QStringLiteral("Six and seven letters, no three-letter words.");
        case Band::expert:
            return QStringLiteral("Up to eight letters and the largest grids.");
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------- NumberDisc

NumberDisc::NumberDisc(int number, int size, QWidget* parent)
    : QWidget(parent), number_(number), size_(size) {
    setFixedSize(size, size);
    hideFromAccessibility(this);
    followTheme(this);
}

void NumberDisc::paintEvent(QPaintEvent*) {
    const Theme& t = theme();
    const GameColors& g = t.game;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = paintGoldDisc(p, QRectF(rect()), t);
    // A fixed size: the disc does not grow with the text.
    TextStyle style = textTheme().titleLarge;
    style.size = size_ * 0.45;
    p.setFont(style.font(1.0));
    p.setPen(g.onGold);
    p.drawText(disc, Qt::AlignCenter, QString::number(number_));
}

// ---------------------------------------------------------------- UnlimitedBandPanel

UnlimitedBandPanel::UnlimitedBandPanel(Band band, QWidget* parent)
    : Panel(parent, QMargins(16, 14, 16, 14)), band_(band) {
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(new NumberDisc(bandIndex(band) + 1, 44), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    const QString name = QString::fromUtf8(bandLabel(band));
    auto* title = new Label(name, TextRole::title);
    auto* description = new Label(bandDescription(band), TextRole::bodySmall);
    description->setWordWrap(true);
    details_ = new Label(QString(), TextRole::bodySmall);
    details_->setWordWrap(true);
    details_->setMuted();
    column->addWidget(title);
    column->addWidget(description);
    column->addWidget(details_);
    preparation_ = new PuzzlePreparation;
    column->addWidget(preparation_);
    connect(preparation_, &PuzzlePreparation::showingChanged, this, [this] { refreshName(); });
    row->addLayout(column, 1);
    row->addWidget(new IconView(Icon::play, 28, [] { return theme().scheme.primary; }), 0,
                   Qt::AlignVCenter);
    body()->addLayout(row);
    head_ = name + QStringLiteral(". ") + bandDescription(band);
    setOnTap([this] { emit openRequested(band_); });
    setProgress(0, false);
}

QString UnlimitedBandPanel::details() const {
    return QString(details_->text())
        .replace(QChar(QChar::Nbsp), QLatin1Char(' '))
        .remove(kWordJoiner);
}

void UnlimitedBandPanel::setProgress(int stage, bool inProgress) {
    const int minLength = DifficultyProfile::of(band_, 0).minWordLength;
    const int maxLength = DifficultyProfile::of(band_, 99).maxWordLength;
    QStringList parts;
    parts << QStringLiteral("Words of %1–%2 letters").arg(minLength).arg(maxLength)
          << QStringLiteral("%1 coins").arg(formatNumber(Economy::puzzleBase(band_)))
          << QStringLiteral("Stage %1 of 100").arg(stage);
    if (inProgress) {
        parts << QStringLiteral("Puzzle in progress");
    }
    // Each part stays on one line; a narrow card wraps between the parts.
    QStringList unbroken = parts;
    for (QString& part : unbroken) {
        part.replace(QLatin1Char(' '), QChar(QChar::Nbsp));
        part.replace(QStringLiteral("–"), QStringLiteral("–") + kWordJoiner);
    }
    details_->setText(unbroken.join(QString(QChar(QChar::Nbsp)) + QStringLiteral("· ")));
    // Spoken without the typographic marks, which screen readers name aloud.
    parts[0] = QStringLiteral("Words of %1 to %2 letters").arg(minLength).arg(maxLength);
    spokenDetails_ = parts.join(QStringLiteral(", "));
    refreshName();
}

void UnlimitedBandPanel::refreshName() {
    // The card is read as one item, so it says itself that its puzzle is being made.
    QString name = head_ + QLatin1Char(' ') + spokenDetails_;
    if (preparation_->showing()) {
        name += QStringLiteral(". ") + preparation_->text();
    }
    if (name != accessibleName()) {
        setAccessibleName(name);
        if (preparation_->showing()) {
            announceNameChange(this);
        }
    }
}

// ---------------------------------------------------------------- PlayCodeDialog

PlayCodeDialog::PlayCodeDialog(QWidget* page) : QObject(nullptr), page_(page) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* intro = new Label(QStringLiteral("Type the code of a daily or unlimited puzzle, as "
                                           "shown when it is finished. Case, spaces and dashes "
                                           "do not matter."),
                            TextRole::body);
    intro->setWordWrap(true);
    column->addWidget(intro);
    field_ = new TextField(QStringLiteral("Puzzle code"));
    field_->setMaxLength(40);
    column->addWidget(field_);
    message_ = new Label(QString(), TextRole::bodySmall);
    message_->setWordWrap(true);
    message_->setColor([](const Theme& t) { return t.game.danger; });
    message_->hide();
    column->addWidget(message_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new TextButton(QStringLiteral("Cancel"));
    open_ = new FilledButton(QStringLiteral("Open puzzle"));
    buttons->addWidget(cancel);
    buttons->addWidget(open_);
    column->addLayout(buttons);

    dialog_ = new DialogOverlay(page, QStringLiteral("Play a code"), content);
    // Lives and goes with the dialog.
    setParent(dialog_);
    connect(cancel, &QAbstractButton::clicked, dialog_, [this] { dialog_->close(); });
    connect(open_, &QAbstractButton::clicked, this, [this] { submit(); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(field_, &QLineEdit::textEdited, this, [this] {
        message_->hide();
        field_->setAccessibleDescription(QString());
    });
    // After the dialog has put the keyboard on its first button: the field is what is wanted.
    QTimer::singleShot(0, field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); });
}

QWidget* PlayCodeDialog::dialog() const {
    return dialog_;
}

void PlayCodeDialog::say(const QString& message) {
    message_->setText(message);
    message_->setAccessibleName(message);
    message_->show();
    // Read at once, and again whenever the player asks about the field.
    field_->setAccessibleDescription(message);
    announceNameChange(message_);
}

void PlayCodeDialog::submit() {
    if (request_ != nullptr) {
        return;  // one code at a time
    }
    if (field_->text().trimmed().isEmpty()) {
        say(QStringLiteral("Type a code first."));
        return;
    }
    say(QStringLiteral("Opening the puzzle\u2026"));
    request_ = new QObject(this);
    QPointer<PlayCodeDialog> self(this);
    playerProvider().prepareCodeTarget(field_->text().toStdString(), request_,
                                       [self](Outcome<PlayTarget> outcome) {
                                           if (!self) {
                                               return;
                                           }
                                           delete self->request_;
                                           self->request_ = nullptr;
                                           if (!outcome.ok()) {
                                               self->say(QString::fromStdString(outcome.error()));
                                               self->field_->setFocus(Qt::OtherFocusReason);
                                               self->field_->selectAll();
                                               return;
                                           }
                                           QWidget* page = self->page_;
                                           self->dialog_->close();
                                           push(page, createPlayScreen(outcome.value()));
                                       });
}

// ---------------------------------------------------------------- UnlimitedScreen

UnlimitedScreen::UnlimitedScreen(QWidget* parent)
    : ProgressPage(QStringLiteral("Unlimited"), true, parent) {
    auto* page = new PageBody(640);
    auto* intro = new Panel;
    auto* introText = new Label(
        QStringLiteral("New puzzles are made on your device, so you never run out. They are "
                       "separate from the 5,000 levels. Do well without hints and each "
                       "difficulty slowly gets harder."),
        TextRole::body);
    introText->setWordWrap(true);
    intro->body()->addWidget(introText);
    playCode_ =
        new FilledButton(QStringLiteral("Play a code"), FilledButton::Style::outlined, Icon::play);
    playCode_->setAccessibleDescription(
        QStringLiteral("Open the puzzle of a code someone passed on to you"));
    connect(playCode_, &QAbstractButton::clicked, this, [this] {
        if (!codeDialog_) {
            codeDialog_ = new PlayCodeDialog(this);
        }
    });
    intro->body()->addSpacing(6);
    intro->body()->addWidget(playCode_);
    page->addWidget(intro);
    for (Band band : kAllBands) {
        auto* panel = new UnlimitedBandPanel(band);
        panels_[static_cast<std::size_t>(bandIndex(band))] = panel;
        connect(panel, &UnlimitedBandPanel::openRequested, this,
                [this, panel] { openBand(panel); });
        page->addWidget(panel);
    }
    completed_ = new SceneCaption;
    page->addWidget(completed_);
    page->addStretch();
    setBody(page);
    startFollowingPlayer();
}

void UnlimitedScreen::openBand(UnlimitedBandPanel* panel) {
    for (const UnlimitedBandPanel* p : panels_) {
        if (p->preparation()->busy()) {
            return;
        }
    }
    const Band band = panel->band();
    panel->preparation()->start(
        [band](QObject* context, Callback<PlayTarget> done) {
            playerProvider().prepareUnlimitedTarget(band, context, std::move(done));
        },
        [this](const PlayTarget& target) { push(this, createPlayScreen(target)); });
}

void UnlimitedScreen::refresh() {
    PlayerNotifier& player = playerProvider();
    for (Band band : kAllBands) {
        const bool inProgress = player.session(PlayTarget::unlimitedKey(band)).has_value();
        bandPanel(band)->setProgress(player.unlimitedStep(band) + 1, inProgress);
    }
    const std::int64_t completed = player.state().stats.unlimitedCompleted;
    completed_->setText(completed == 1
                            ? QStringLiteral("1 unlimited puzzle completed")
                            : QStringLiteral("%1 unlimited puzzles completed").arg(completed));
}

QWidget* createUnlimitedScreen() {
    return new UnlimitedScreen;
}

}  // namespace lettora::ui
