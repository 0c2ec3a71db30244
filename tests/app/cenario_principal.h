#pragma once
// Shared set-up of the main window tests: a session on a fresh embedded
// database with two users of one company, and scripted hooks in place of the
// login window and the features plugged into the shell.
#include "ambiente.h"

#include "app/ganchos.h"
#include "app/principal.h"
#include "data/consulta.h"

#include <QStringList>

class TCenarioPrincipal {
public:
    TAmbienteTeste amb{TAmbienteTeste::Opcoes{.demo = false}};
    TGanchos salvos;
    QList<TParametrosLogin> parametros; // what each login received
    QStringList chamadas;               // hooks in the order they ran
    QString proximoLogin = QStringLiteral("ana.souza");
    bool loginAceito = true;

    TCenarioPrincipal()
    {
        amb.sql(QStringLiteral(R"(
INSERT INTO tbgEmpresa (idEmpresa, nmFantasia) VALUES (1, 'Duror Alimentos'), (2, 'Marvessa Transportes');
INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa) VALUES (1, 'Matriz Curitiba', 1), (2, 'Filial Londrina', 2);
INSERT INTO tbgPessoa (idPessoa, nmPessoa, cdCPF) VALUES (10, 'Ana Souza', '12345678909'), (11, 'Bruno Lima', NULL);
INSERT INTO segUsuario (idPessoa, nmLogin, dsSenha, idFilial) VALUES (10, 'ana.souza', NULL, 1), (11, 'bruno.lima', NULL, 2);
INSERT INTO SegGrupo (idGrupo, nmGrupo, flExclusao) VALUES (1, 'Planejamento', 0);
-- The operations come with the schema: 114000010 is key 10, 114000003 key 3.
INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao) VALUES (1, 10), (1, 3);
INSERT INTO segUsuarioGrupo (idPessoa, idGrupo) VALUES (10, 1);
)"));
        salvos = Ganchos();
        Ganchos() = TGanchos{};
        Ganchos().login = [this](const TParametrosLogin &p) {
            parametros << p;
            chamadas << QStringLiteral("login");
            if (!loginAceito)
                return false;
            amb.sessao().LimpaUsuario();
            amb.logaComo(proximoLogin);
            TLocal &s = amb.sessao();
            s.dsSenha = QStringLiteral("s3cr3t");
            s.nmFilial = amb.valor(QStringLiteral("SELECT nmFilial FROM tbgFilial WHERE idFilial = :f"),
                                   {{QStringLiteral("f"), s.idFilialUsuario}})
                             .toString();
            s.Conexao.NomeDaConexao = QStringLiteral("Principal");
            return true;
        };
        Ganchos().novidades = [this]() { chamadas << QStringLiteral("novidades"); };
        Ganchos().mensagens = [this]() { chamadas << QStringLiteral("mensagens"); };
        Ganchos().relogio = [this]() { chamadas << QStringLiteral("relogio"); };
        Ganchos().primeiraExecucao = [this]() { chamadas << QStringLiteral("primeiraExecucao"); };
    }
    ~TCenarioPrincipal() { Ganchos() = salvos; }

    TServicosTeste &servicos() { return amb.servicos(); }
    TLocal &sessao() { return amb.sessao(); }
};

// The program path alone: no automatic login values.
inline QStringList SemArgumentos()
{
    return {QStringLiteral("/opt/velto/velto")};
}

template<typename T = QAction>
T *Achar(QObject *raiz, const QString &nome)
{
    return raiz->findChild<T *>(nome);
}
