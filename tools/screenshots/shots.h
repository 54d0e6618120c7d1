#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

// One picture of the screenshot tool: a page made fresh for every palette and size, after an
// optional step that puts the player's progress into the state the picture needs.
struct Shot {
    QString name;
    std::function<QWidget*()> make;
    // Runs once the page is on screen and laid out (open a sheet, type letters, ...).
    std::function<void(QWidget* page)> afterShow;
};

// Each area of the game adds its pictures; they run in this order.
void addCommonShots(std::vector<Shot>& shots);
void addHomeShots(std::vector<Shot>& shots);
void addPlayShots(std::vector<Shot>& shots);
void addProgressShots(std::vector<Shot>& shots);
void addSettingsShots(std::vector<Shot>& shots);
