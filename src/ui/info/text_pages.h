#pragma once

#include <QString>

namespace lettora::ui {

// The long texts of the privacy and terms pages (createPrivacyPage, createTermsPage).
QString privacyText();
QString termsText();

}  // namespace lettora::ui
