#pragma once

#include <QString>

#include "engine/campaign.h"

namespace lettora::ui {

inline QString bandDisplayLabel(Band band) {
    const std::string_view label = bandLabel(band);
    return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

}  // namespace lettora::ui
