#pragma once
#include "ui/cadporchave.h"

class QComboBox;
class QToolButton;

// What the administration registers share: the buttons' code and a lookup
// list with the magnifier button that opens another register as a picker.
class TCadAdministracao : public TCadPorChave<TfrmCad_SP> {
    Q_OBJECT
public:
    explicit TCadAdministracao(QWidget *parent = nullptr);

protected:
    // A lookup list named `nome` on the data tab, labelled `rotulo`, with a
    // search button (hint `dica`) beside it.
    QComboBox *ListaComBusca(const QString &rotulo, const QString &nome, const QString &dica, QToolButton *&botao);
    // Opens the register `janela` as a picker; true with the chosen key in
    // `chave` when the user picked one.
    bool Escolhe(const QString &janela, int &chave);
    // The list's key, null for the first entry ("-- SELECIONE --").
    static QVariant ChaveOuNulo(const QComboBox *cbb);
    static void SelecionaChave(QComboBox *cbb, int chave);
    // A text that must not be blank, or a list whose first entry
    // ("-- SELECIONE --") cannot be saved: checked in this order by "Grava",
    // which shows `mensagem` and focuses the control.
    void Obrigatorio(QWidget *controle, const QString &mensagem);
    // What the register checks besides, after the required fields and before
    // the save (a name already in use): false when it refused, with Recusa.
    virtual bool ConfereRegistro() { return true; }
    // Tells the user why the save is refused and puts the focus on
    // `controle`, on the data tab; always false.
    bool Recusa(const QString &mensagem, QWidget *controle);

public slots:
    void tbtGravaClick() override;

private:
    QList<QPair<QWidget *, QString>> m_obrigatorios;
};
