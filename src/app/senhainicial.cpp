// The first password of the administrator of an embedded database created
// without demo data: chosen before the first login, never left empty.
#include "app/alterasenha.h"
#include "app/local.h"
#include "data/consulta.h"
#include "data/dm.h"

#include <QApplication>
#include <QList>

namespace {

// The mark (velSenhaInicial) exists on the embedded database only.
bool embutido()
{
    // The checks short-circuit, so dialeto() is only asked of a module that exists and is
    // connected.
    return DM() && DM()->conectado() && DM()->dialeto().motor() == TDialeto::Motor::Embutido;
}

} // namespace

bool TLocal::SenhaInicialPendente(int idPessoa)
{
    if (!embutido())
        return false;
    // A null value from Volte is taken as "no mark for this person", so the answer is true only
    // when a velSenhaInicial row matches idPessoa.
    return !Volte(QStringLiteral("SELECT idPessoa FROM velSenhaInicial WHERE idPessoa = :idPessoa"),
                  QStringLiteral("idPessoa"), {{QStringLiteral("idPessoa"), idPessoa}})
                .isNull();
}

bool TLocal::DefineSenhasIniciais()
{
    if (!embutido())
        return true;
    // The pending users are read into a list inside their own block, so the query object is gone
    // before any password dialog opens.
    struct Pendente {
        int idPessoa;
        QString login, nome;
    };
    QList<Pendente> pendentes;
    {
        TConsulta q;
        // The inner JOIN skips marks with no segUsuario row; the LEFT JOIN keeps users with no
        // tbgPessoa row, and their name comes out empty.
        q.add(QStringLiteral("SELECT U.idPessoa, U.nmLogin, P.nmPessoa FROM velSenhaInicial S"))
            .add(QStringLiteral("JOIN segUsuario U ON U.idPessoa = S.idPessoa"))
            .add(QStringLiteral("LEFT JOIN tbgPessoa P ON P.idPessoa = U.idPessoa"))
            .add(QStringLiteral("ORDER BY U.idPessoa"));
        q.abre();
        while (q.proximo())
            pendentes.append({q.valor(QStringLiteral("idPessoa")).toInt(), q.valor(QStringLiteral("nmLogin")).toString(),
                              q.valor(QStringLiteral("nmPessoa")).toString().trimmed()});
    }
    for (const Pendente &p : std::as_const(pendentes)) {
        QString novaSenha;
        // The first user whose password is not set stops the loop, and any users after it are not
        // asked. With no pending rows the result is true.
        if (!TfrmAlteraSenha::DefineSenhaInicial(p.idPessoa, p.login, p.nome, novaSenha,
                                                 QApplication::activeModalWidget())) {
            MSG_OK(QStringLiteral("A senha do usuário '%1' não foi definida.\n\nO programa será encerrado; a senha "
                                  "será pedida novamente quando ele for aberto.")
                       .arg(p.login.toUpper()),
                   true);
            return false;
        }
    }
    return true;
}
