#pragma once
#include <QWidget>
#include <QList>
#include <QString>

class QVBoxLayout;

// The guide a new installation shows its administrators after the login:
// what the installation still lacks for daily work (departments, a second
// user, protocol destinations and subjects), each line opening the register
// that fills it. It is docked at the main window's side (a window of its own
// where there is no main window), follows the registers (checked again
// whenever a window of the main frame closes or is activated) and closes
// itself once nothing is missing.
class TfrmPrimeirosPassos : public QWidget {
    Q_OBJECT
public:
    struct TFalta {
        QString texto;  // what is missing, as the guide shows it
        QString janela; // the register that fills it (RegistroJanelas)
    };
    // What is missing now (empty: nothing).
    static QList<TFalta> Faltas();
    // Whether this session's user is shown the guide at all: an installation
    // that keeps its own reference data, and a holder of the administration
    // code.
    static bool Aplicavel();
    // After a login: shows the guide (or brings it up to date) when it
    // applies and something is missing, closes it otherwise.
    static void Mostra();
    // The open guide, if any.
    static TfrmPrimeirosPassos *Aberto();

    explicit TfrmPrimeirosPassos(QWidget *parent = nullptr);
    // Reads the missing items again; closes the guide when none is left.
    void Atualiza();
    // Closes the guide (and its dock).
    void Fecha();

private:
    QVBoxLayout *m_linhas = nullptr;
};
