#pragma once
#include <QString>

// An activity's status and progress go together: the concluded status means
// 100 %, and 100 % means the concluded status. The editor, which edits both,
// brings one to the other on saving; the register, which edits only the
// status, cannot take a concluded activity out of that status without a
// progress, so it refuses and says where the progress is changed.
namespace RegraProgresso {

inline constexpr int StatusConcluida = 10;

// The editor's refusal when 100 % would need a concluded status that is not registered.
inline QString SemStatusConcluida()
{
    return QStringLiteral("Uma atividade com 100% concluído fica com o status de atividade concluída "
                          "(código %1), que não está cadastrado. Cadastre esse status ou informe um "
                          "percentual menor que 100.")
        .arg(StatusConcluida);
}

// The register's refusal to give another status to an activity at 100 %.
inline QString ConcluidaNoCadastro()
{
    return QStringLiteral("Uma atividade com 100% concluído fica com o status de atividade concluída "
                          "(código %1). Para mudar o status, informe antes um percentual menor que 100 "
                          "no editor da atividade.")
        .arg(StatusConcluida);
}

// True when a status other than the concluded one is asked for an activity at 100 %.
inline bool SaiDaConclusao(int status, int progresso)
{
    return status != StatusConcluida && progresso >= 100;
}

} // namespace RegraProgresso
