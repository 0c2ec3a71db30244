#pragma once
#include "data/geral.h"

#include <QPointer>

class TfrmCarregando;

// The product's session object: its identity over the shared TGeral, plus the
// login routine and the forced password change.
class TLocal : public TGeral {
public:
    // Installs the real services unless `servicos` is given (tests).
    explicit TLocal(std::unique_ptr<IServicos> servicos = nullptr);
    ~TLocal() override;

    void MSG_Carregando(const QString &texto) override;
    void CarregandoFechar() override;

    // Checks the credentials and the user's state against the database and,
    // on success, fills the user fields of the session (app/fazerlogin.cpp).
    // Every refusal is told to the user here; false means "stay on the login".
    // `idFilial` > 0 is the branch chosen in the login window: it must be one
    // the user sees, and it becomes the user's branch only once every check
    // passed. Nothing about the user is written before the password matched.
    bool Fazer_Login(const QString &login, const QString &senha, int idFilial = 0);

    // The forced password change (expired password): true and the new
    // password when the user changed it, false and empty text otherwise.
    bool AlteraSenha(QString &novaSenha);

    // The embedded database created without demo data holds its administrator
    // with no password, marked in velSenhaInicial, until one is chosen
    // (app/senhainicial.cpp). Asks for every marked user's password with the
    // password window; false when one was not chosen (told to the user).
    bool DefineSenhasIniciais();
    // Whether `idPessoa` is such a user (always false on the corporate server).
    bool SenhaInicialPendente(int idPessoa);

    QPointer<TfrmCarregando> LCarregando;

private:
    void HorarioDoDia(bool flBurlaLimiteHorarioExpediente);
};

// The running program's session object as a TLocal.
inline TLocal &Local()
{
    return static_cast<TLocal &>(Sessao());
}
