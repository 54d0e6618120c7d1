/*
 * Builds the settings page from titled panels of segmented choices, switches, volume sliders and
 * list rows, and keeps those controls in step with the stored player settings. A control the
 * player changes builds a new Settings from the current one and passes it to store(), which writes
 * only when something differs. The player notifier's stateChanged then calls showSettings, which
 * puts every stored value back into the controls through setters that do not report choices, so
 * the screen always shows what was stored. Full screen is the one switch outside the settings: it
 * follows the top-level window through an event filter installed in showEvent.
 */
#include "ui/info/settings_screen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <iterator>

#include "game/player.h"
#include "game/services.h"
#include "game/sound.h"
#include "game/speech.h"
#include "ui/common/accessibility.h"
#include "ui/common/hear_it.h"
#include "ui/common/label.h"
#include "ui/common/page.h"
#include "ui/common/panel.h"
#include "ui/common/window_keys.h"
#include "ui/info/backup_actions.h"
#include "ui/info/list_row.h"
#include "ui/info/settings_controls.h"
#include "ui/screens.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

// Rows carry 12 of padding of their own (their press feedback reaches the panel's inner
// edge); titles and labels get the same so that every text lines up.
constexpr int kRowPad = 12;

// The order matches the theme segments Auto, Light and Dark, so a segment's index picks its mode
// here and themeIndex maps a mode back to that index.
constexpr std::array<AppThemeMode, 3> kThemes = {AppThemeMode::system, AppThemeMode::light,
                                                 AppThemeMode::dark};
// One scale per text size segment (Normal, Large, Largest), looked up by segment index and mapped
// back with textScaleIndex.
constexpr std::array<double, 3> kTextScales = {1.0, 1.15, 1.3};

// Linear search over the three modes; a mode not in kThemes falls back to index 0, the Auto
// segment.
int themeIndex(AppThemeMode mode) {
    for (std::size_t i = 0; i < kThemes.size(); ++i) {
        if (kThemes[i] == mode) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// The segment nearest to a stored value, so an odd stored value still shows a choice.
int nearestIndex(const double* values, std::size_t count, double value) {
    // The strict < keeps the earlier index on a tie. With the text scales {1.0, 1.15, 1.3} and a
    // stored 1.2, the distances are 0.2, 0.05 and 0.1, so index 1 (Large) is chosen. A count of 0
    // or 1 returns 0 without comparing anything.
    std::size_t best = 0;
    for (std::size_t i = 1; i < count; ++i) {
        if (std::abs(values[i] - value) < std::abs(values[best] - value)) {
            best = i;
        }
    }
    return static_cast<int>(best);
}

int textScaleIndex(double scale) {
    return nearestIndex(kTextScales.data(), kTextScales.size(), scale);
}

// The panel has no parent until the caller adds it to the page. Its section title gets kRowPad at
// both sides so that it lines up with the rows below it.
Panel* group(const QString& name) {
    auto* panel = new Panel(nullptr, QMargins(6, 16, 6, 10));
    panel->body()->setSpacing(4);
    auto* title = new SectionTitle(name);
    title->setContentsMargins(kRowPad, 0, kRowPad, 4);
    panel->body()->addWidget(title);
    return panel;
}

// A label over a row of segments; the group itself carries the name for assistive technology.
void addSegments(Panel* panel, const QString& name, SegmentedControl* control) {
    // The label only shows the name; it is hidden from assistive technology because the control
    // carries the same name and would otherwise be read twice.
    auto* label = new Label(name, TextRole::titleSmall);
    label->setContentsMargins(kRowPad, 6, kRowPad, 2);
    hideFromAccessibility(label);
    panel->body()->addWidget(label);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(kRowPad, 0, kRowPad, 8);
    row->addWidget(control);
    panel->body()->addLayout(row);
}

}  // namespace

SettingsScreen::SettingsScreen(Desktop desktop, QWidget* parent)
    : GameScaffold(QStringLiteral("Settings"), true, 0.5, parent), desktop_(std::move(desktop)) {
    auto* page = new PageBody(640);
    page->column()->setSpacing(16);

    // Appearance.
    auto* appearance = group(QStringLiteral("Appearance"));
    theme_ = new SegmentedControl(
        QStringLiteral("Theme"),
        {QStringLiteral("Auto"), QStringLiteral("Light"), QStringLiteral("Dark")});
    addSegments(appearance, QStringLiteral("Theme"), theme_);
    textSize_ = new SegmentedControl(
        QStringLiteral("Text size"),
        {QStringLiteral("Normal"), QStringLiteral("Large"), QStringLiteral("Largest")});
    addSegments(appearance, QStringLiteral("Text size"), textSize_);
    highContrast_ = new SwitchRow(QStringLiteral("High contrast"),
                                  QStringLiteral("Plain backgrounds and stronger outlines"));
    extraCues_ = new SwitchRow(
        QStringLiteral("Extra visual cues"),
        QStringLiteral("Adds numbers and symbols so nothing depends on colour alone"));
    reducedMotion_ =
        new SwitchRow(QStringLiteral("Reduce motion"), QStringLiteral("Turns off most animations"));
    // The window's own state, not a setting of the save: F11 changes it as well, and it is
    // remembered with the window's size.
    fullScreen_ =
        new SwitchRow(QStringLiteral("Full screen"), QStringLiteral("Fill the whole screen (F11)"));
    // Rows appear in the panel in this order, below the two segment groups that were added first.
    for (SwitchRow* row : {highContrast_, extraCues_, reducedMotion_, fullScreen_}) {
        appearance->body()->addWidget(row);
    }
    page->addWidget(appearance);

    // Sound.
    auto* sound = group(QStringLiteral("Sound"));
    soundOn_ = new SwitchRow(QStringLiteral("Sound effects"));
    soundVolume_ = new VolumeRow(QStringLiteral("Sound effects volume"));
    musicOn_ = new SwitchRow(QStringLiteral("Music"));
    musicVolume_ = new VolumeRow(QStringLiteral("Music volume"));
    sound->body()->addWidget(soundOn_);
    sound->body()->addWidget(soundVolume_);
    sound->body()->addWidget(musicOn_);
    sound->body()->addWidget(musicVolume_);
    // Speech, where the system has a voice: read aloud and its rate, as one block that goes
    // away if the voice fails.
    speechRows_ = new QWidget;
    // Read aloud and the rate sit in one container so that a single setVisible shows or hides the
    // whole speech block.
    auto* speechColumn = new QVBoxLayout(speechRows_);
    speechColumn->setContentsMargins(0, 0, 0, 0);
    speechColumn->setSpacing(4);
    readAloud_ = new SwitchRow(QStringLiteral("Read words aloud"),
                               QStringLiteral("Says each word you place"));
    speechColumn->addWidget(readAloud_);
    speechRate_ = new SegmentedControl(
        QStringLiteral("Speech rate"),
        {QStringLiteral("Slow"), QStringLiteral("Normal"), QStringLiteral("Fast")});
    auto* rateLabel = new Label(QStringLiteral("Speech rate"), TextRole::titleSmall);
    rateLabel->setContentsMargins(kRowPad, 6, kRowPad, 2);
    hideFromAccessibility(rateLabel);
    speechColumn->addWidget(rateLabel);
    auto* rateRow = new QHBoxLayout;
    rateRow->setContentsMargins(kRowPad, 0, kRowPad, 8);
    rateRow->addWidget(speechRate_);
    speechColumn->addLayout(rateRow);
    sound->body()->addWidget(speechRows_);
    // The block starts out matching the current voice and then follows availableChanged. The
    // connection's context is speechRows_, so it ends with the rows; without a Speech service no
    // connection is made and the visibility stays as set here.
    speechRows_->setVisible(availableSpeech() != nullptr);
    if (Speech* speech = servicesProvider()->speech.get()) {
        connect(speech, &Speech::availableChanged, speechRows_,
                [rows = speechRows_](bool available) { rows->setVisible(available); });
    }
    page->addWidget(sound);

    // Your data.
    auto* yourData = group(QStringLiteral("Your data"));
    auto* backUp = new ListRow(Icon::download, QStringLiteral("Back up"),
                               QStringLiteral("Save your progress to a file"));
    backUp->setOnTap([this] { saveBackup(this, desktop_.files); });
    const QString restoreSubtitle = QStringLiteral("Replace your progress with a backup file");
    auto* restore = new ListRow(Icon::upload, QStringLiteral("Restore"), restoreSubtitle);
    restore->setOnTap([this, restore, restoreSubtitle] {
        // While a file is read or restored the row says so and cannot start a second restore.
        restoreBackup(this, desktop_.files, [restore, restoreSubtitle](const QString& work) {
            // restoreBackup reports a description of its work while it runs and an empty string
            // when it is done, which puts the normal subtitle back and enables the row again.
            restore->setSubtitle(work.isEmpty() ? restoreSubtitle : work);
            restore->setEnabled(work.isEmpty());
        });
    });
    auto* reset = new ListRow(Icon::deleteBin, QStringLiteral("Reset progress"),
                              QStringLiteral("Delete all progress, coins and achievements"));
    // The colour is a function rather than a value, so it is read from the theme at the time of
    // each call.
    reset->setIconColor([] { return theme().scheme.error; });
    reset->setOnTap([this] { resetProgressAfterConfirm(this); });
    for (ListRow* row : {backUp, restore, reset}) {
        yourData->body()->addWidget(row);
    }
    page->addWidget(yourData);

    // About.
    auto* about = group(QStringLiteral("About"));
    // Each About row builds its page only when tapped, by calling make and pushing the result from
    // this screen; the std::function is moved into the row's tap handler.
    const auto link = [this, about](Icon icon, const QString& title,
                                    std::function<QWidget*()> make) {
        auto* row = new ListRow(icon, title);
        row->addChevron();
        row->setOnTap([this, make = std::move(make)] { push(this, make()); });
        about->body()->addWidget(row);
    };
    link(Icon::lock, QStringLiteral("Privacy policy"), &createPrivacyPage);
    link(Icon::document, QStringLiteral("Terms of use"), &createTermsPage);
    link(Icon::info, QStringLiteral("About & credits"),
         [this] { return createAboutScreen(desktop_); });
    page->addWidget(about);
    page->addStretch();
    setBody(page);

    // Every control stores its change at once; the screen then shows what was stored.
    connect(theme_, &SegmentedControl::chosen, this, [this](int i) {
        // The index comes from a three-segment control and indexes the three-entry kThemes, so the
        // lookup stays in range.
        store(
            playerProvider().state().settings.withThemeMode(kThemes[static_cast<std::size_t>(i)]));
    });
    connect(textSize_, &SegmentedControl::chosen, this, [this](int i) {
        store(playerProvider().state().settings.withTextScale(
            kTextScales[static_cast<std::size_t>(i)]));
    });
    connect(highContrast_, &SwitchRow::switched, this,
            [this](bool on) { store(playerProvider().state().settings.withHighContrast(on)); });
    connect(extraCues_, &SwitchRow::switched, this,
            [this](bool on) { store(playerProvider().state().settings.withExtraCues(on)); });
    connect(reducedMotion_, &SwitchRow::switched, this,
            [this](bool on) { store(playerProvider().state().settings.withReducedMotion(on)); });
    // Not stored in the settings. The window changes state, and eventFilter then moves the switch
    // to match it.
    connect(fullScreen_, &SwitchRow::switched, this,
            [this](bool on) { ui::setFullScreen(this, on); });
    connect(soundOn_, &SwitchRow::switched, this,
            [this](bool on) { store(playerProvider().state().settings.withSoundOn(on)); });
    connect(musicOn_, &SwitchRow::switched, this,
            [this](bool on) { store(playerProvider().state().settings.withMusicOn(on)); });
    // QSlider emits valueChanged for programmatic setValue calls as well, so showSettings also
    // lands here; store's equality check turns such an echo of the stored value into nothing.
    connect(soundVolume_->slider(), &QAbstractSlider::valueChanged, this, [this](int) {
        store(playerProvider().state().settings.withSoundVolume(soundVolume_->slider()->volume()));
    });
    connect(musicVolume_->slider(), &QAbstractSlider::valueChanged, this, [this](int) {
        store(playerProvider().state().settings.withMusicVolume(musicVolume_->slider()->volume()));
    });
    connect(readAloud_, &SwitchRow::switched, this,
            [this](bool on) { store(playerProvider().state().settings.withReadAloud(on)); });
    connect(speechRate_, &SegmentedControl::chosen, this, [this](int i) {
        // Index i selects the i-th entry of Speech::kRates, the same array that showSettings maps
        // back to a segment with nearestIndex.
        store(playerProvider().state().settings.withSpeechRate(
            std::data(Speech::kRates)[static_cast<std::size_t>(i)]));
        // A sample at the rate just chosen: the choice's own name.
        if (Speech* speech = availableSpeech()) {
            // Speaks the chosen segment's own label, for example "Fast", so the sample is heard at
            // the rate just stored.
            speech->speakText(speechRate_->segment(i)->text().toStdString());
        }
    });
    // A sample of the effects at the volume just chosen; the music speaks for itself.
    connect(soundVolume_->slider(), &VolumeSlider::committed, this,
            [] { servicesProvider()->sound->play(Sfx::correct); });

    PlayerNotifier& player = playerProvider();
    // Any settings change, from this screen or elsewhere, is shown here. The initial call below
    // fills the controls before the first change arrives.
    connect(&player, &PlayerNotifier::stateChanged, this,
            [this](const PlayerState& state) { showSettings(state.settings); });
    showSettings(player.state().settings);
}

// The top-level window can outlive this screen, so the filter is removed to stop the window
// delivering events to a destroyed object.
SettingsScreen::~SettingsScreen() {
    if (watchedWindow_) {
        watchedWindow_->removeEventFilter(this);
    }
}

void SettingsScreen::showEvent(QShowEvent* event) {
    GameScaffold::showEvent(event);
    // The screen may now be shown inside a different top-level window, so the filter moves from
    // the old window to the new one.
    if (window() != watchedWindow_) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    // Re-read on every show, because F11 may have changed the window while this screen was hidden.
    fullScreen_->setOn(ui::isFullScreen(this));
}

bool SettingsScreen::eventFilter(QObject* watched, QEvent* event) {
    // Both F11 and the switch end up here. setOn does not emit switched, so updating the switch
    // never calls setFullScreen again.
    if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange) {
        fullScreen_->setOn(ui::isFullScreen(this));
    }
    // The filter only observes window events; it never consumes them.
    return GameScaffold::eventFilter(watched, event);
}

void SettingsScreen::store(const Settings& settings) {
    // Skips the write, and with it the stateChanged round trip, when nothing differs, for example
    // when the player picks the segment that is already selected.
    if (!(settings == playerProvider().state().settings)) {
        playerProvider().updateSettings(settings);
    }
}

// setSelected and setOn do not emit chosen or switched, so showing stored values never stores them
// again. Only the sliders echo back, and store's check absorbs that.
void SettingsScreen::showSettings(const Settings& s) {
    theme_->setSelected(themeIndex(s.themeMode));
    textSize_->setSelected(textScaleIndex(s.textScale));
    highContrast_->setOn(s.highContrast);
    extraCues_->setOn(s.extraCues);
    reducedMotion_->setOn(s.reducedMotion);
    soundOn_->setOn(s.soundOn);
    musicOn_->setOn(s.musicOn);
    readAloud_->setOn(s.readAloud);
    speechRate_->setSelected(
        nearestIndex(std::data(Speech::kRates), std::size(Speech::kRates), s.speechRate));
    soundVolume_->slider()->setVolume(s.soundVolume);
    musicVolume_->slider()->setVolume(s.musicVolume);
    // A volume can only be changed while its sound is on; the stored value stays in view.
    soundVolume_->setEnabled(s.soundOn);
    // A switched-off sound greys out its whole volume row, icons included, while the slider keeps
    // showing the stored level.
    musicVolume_->setEnabled(s.musicOn);
}

QWidget* createSettingsScreen(const Desktop& desktop) {
    // The screen is created without a parent, so the caller takes ownership. The desktop is copied
    // into the constructor's by-value parameter and then moved into desktop_.
    return new SettingsScreen(desktop);
}

}  // namespace lettora::ui
