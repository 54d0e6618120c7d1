#pragma once

#include <vector>

#include "ui/common/label.h"
#include "ui/common/panel.h"
#include "ui/progress/progress_widgets.h"

namespace lettora::ui {

// A label taking the width, a small coin and an amount; read as one item.
class CoinRow : public QWidget {
    Q_OBJECT
public:
    CoinRow(const QString& label, const QString& amount, QWidget* parent = nullptr);
    const QString& label() const { return label_; }
    const QString& amount() const { return amount_; }

private:
    QString label_;
    QString amount_;
};

// The balance, what the hints cost and how coins are earned.
class CoinsScreen : public ProgressPage {
    Q_OBJECT
public:
    explicit CoinsScreen(QWidget* parent = nullptr);

    Label* balanceLabel() const { return balance_; }
    Label* earnedLabel() const { return earned_; }
    const std::vector<CoinRow*>& rows() const { return rows_; }

protected:
    void refresh() override;

private:
    Label* balance_;
    Label* earned_;
    std::vector<CoinRow*> rows_;
};

}  // namespace lettora::ui
