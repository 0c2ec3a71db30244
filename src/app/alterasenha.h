#pragma once
#include "ui/simples.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The logged-in user replaces the password: voluntarily from the menu, or
// forced by the login when the password has expired (the expiry then moves
// one year forward). The new password is stored as its digest.
class TfrmAlteraSenha : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAlteraSenha(QWidget *parent = nullptr);

    bool AlteracaoObrigatoria = false;
    int NivelComplexidadeExigido = -1;
    int MinCaracteresExigido = -1;
    int NivelComplexidadeDigitado = 0;

    // Number of character classes (letters, digits, specials) in `texto`.
    static int VerificaComplexidade(const QString &texto);
    // "FÁCIL", "MÉDIO", "DIFÍCIL" for 1..3, empty otherwise.
    static QString NomeNivel(int nivel);

    QString SenhaNova() const;

    // The menu's voluntary change.
    static void AlteracaoVoluntaria(QWidget *parent = nullptr);

    // The first password of a user who has none yet (the administrator of an
    // embedded database created without demo data), before anybody logs in:
    // no current password is asked and the window names `login` / `nome`.
    // True, with the new password, when it was stored.
    static bool DefineSenhaInicial(int idPessoa, const QString &login, const QString &nome, QString &novaSenha,
                                   QWidget *parent = nullptr);

    void btnOKClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void montaTela();
    void EdtSenhaNovaChange();
    bool AlteraSenha(const QString &novaSenha);
    void preparaSenhaInicial(int idPessoa, const QString &login, const QString &nome);

    // First password (DefineSenhaInicial): the user it is for.
    bool m_inicial = false;
    int m_idPessoa = 0;
    QString m_login, m_nome;

    QLabel *lblTitulo = nullptr;
    QLabel *lblSenhaAtual = nullptr;
    QLabel *lblSenhaInicial = nullptr;
    QLabel *lblNome = nullptr;
    QLineEdit *EdtSenhaAtual = nullptr;
    QLineEdit *EdtSenhaNova = nullptr;
    QLineEdit *EdtSenhaNova2 = nullptr;
    QLabel *lblFacil = nullptr;
    QLabel *lblMedio = nullptr;
    QLabel *lblDificil = nullptr;
    QLabel *lblNivel = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
};
