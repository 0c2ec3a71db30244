#pragma once
#include <QMainWindow>

class QMdiArea;
class TLocal;

// The main frame (placeholder until the shell lands).
class TfrmPrincipalPai : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincipalPai(QWidget *parent = nullptr);
    ~TfrmPrincipalPai() override;
    QMdiArea *AreaMdi() const { return m_area; }

protected:
    QMdiArea *m_area;
    TLocal *m_local;
};

class TfrmPrincipal : public TfrmPrincipalPai {
    Q_OBJECT
public:
    using TfrmPrincipalPai::TfrmPrincipalPai;
};
