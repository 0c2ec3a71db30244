#pragma once
#include <QDialog>

// Root of every window of the program: a QDialog, so the same window can be a
// child of the main frame (non-modal register) or a modal dialog/picker.
// Children of the main frame are freed when closed (the factory sets that).
class TfrmSimples : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSimples(QWidget *parent = nullptr);

    // Centres the window over `sobre` (or the screen when null).
    void centraliza(QWidget *sobre = nullptr);

protected:
    void showEvent(QShowEvent *e) override;
    // Hook run on every show (after the base behaviour).
    virtual void FormShow() {}

private:
    bool m_centralizada = false;
};
