#pragma once
#include "ui/simples.h"

#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;
class QTextEdit;

// The about window: the product, its version and the release history. Typing
// "qjx" while it is open offers to save the list of the main window's menu
// items with their operation codes.
class TfrmSobre : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget *parent = nullptr);

    QLabel *img1, *lblPrograma, *lblDsSistema, *lblVersao, *lblCopyright;
    QTextEdit *redVersoes;
    QPushButton *btnOK;

    // The characters typed since the window was shown.
    QString Lista;

    // Shows the window modally over the main window.
    static void Mostra();

    // "LISTA DE TAGS DA JANELA PRINCIPAL", a blank line, then one line per menu
    // item of `janela` in menu order: caption + " - " + tab + tag.
    static QStringList ListaDeTags(QWidget *janela);
    // Writes the lines in the system's 8-bit code page, each ended by CR LF.
    static bool GravaLinhas(const QString &arquivo, const QStringList &linhas);

protected:
    void FormShow() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    const QEvent *m_ultimaTecla = nullptr;
    int m_ultimaTeclaCodigo = 0;
    QPointer<QWidget> m_primeiroAlvo;
    void CarregaVersoes();
    void FormKeyPress(const QString &texto);
    void SalvaListaDeTags();
};
