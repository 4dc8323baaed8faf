#pragma once
// The live cross-section beside the road dialogs: while a road dialog or panel is open (any window
// with the road width fields: the road design panel, the road parameter dialog), its widths as
// typed are drawn to scale, each strip coloured by kind and labelled, with the red lines and the
// centre line, and checked against the urban road design standard's minimums for the road's grade.
// It only reads the dialog's fields: the record is the dialog's business.

#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <string>

#include "addon/records/road_param.h"

namespace roadui::gui {

// What the preview shows: the widths and grade of the open road dialog.
struct EditedSection {
    ROADPARAM road;
    std::wstring roadType;
    std::wstring grade;
    friend bool operator==(const EditedSection& a, const EditedSection& b);
};

// The section being edited in the newest open road dialog, read from its fields; none without one.
std::optional<EditedSection> EditedSectionNow();

class SectionDrawing : public QWidget {
public:
    explicit SectionDrawing(QWidget* parent = nullptr);
    void show(const std::optional<EditedSection>& section);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<EditedSection> section_;
};

class SectionPreview : public QWidget {
public:
    explicit SectionPreview(QWidget* parent = nullptr);
    // Reads the open road dialog again (the timer does it while the preview is shown).
    void refresh();
    QStringList warnings() const;

private:
    SectionDrawing* drawing_;
    QLabel* title_;
    QListWidget* warnings_;
    QTimer poll_;
    std::optional<EditedSection> shown_;
    bool everShown_ = false;
};

}  // namespace roadui::gui
