/*
 * Turns a refused save or delete into a message: a deleted record gets an error notice, and a
 * changed one a yes/no question about reloading.
 */
#include "ui/conflito.h"

#include "data/geral.h"
#include "data/linhatabela.h"

bool AvisaConflito(const ErroConflito &conflito, const QString &acao)
{
    TGeral &s = Sessao();
    if (conflito.tipo() == ErroConflito::Tipo::Excluido) {
        s.MSG_OK(QStringLiteral("Este registro foi excluído por outro usuário. Nada foi ") + acao + u'.', true);
        return false;
    }
    // Any answer other than Yes returns false.
    return s.MSG_SIM_NAO(QStringLiteral("Este registro foi alterado por outro usuário depois que você o abriu. Nada foi ")
                         + acao + QStringLiteral(".\n\nDeseja recarregá-lo? As suas alterações serão descartadas."))
           == IServicos::mrYes;
}
