/*
 * Base for the administration registers. The constructor ties Inclui, Altera and Exclui to the
 * administration operation code. Helpers build a lookup combo with a search button, open another
 * register as a picker, and map combo positions to keys and back. tbtGravaClick checks the
 * required controls in the order they were registered, then ConfereRegistro, and only then runs
 * the inherited save.
 */
#include "admin/cadadministracao.h"

#include "data/administracao.h"
#include "ui/fabrica.h"
#include "ui/icones.h"
#include "ui/permissoes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

TCadAdministracao::TCadAdministracao(QWidget *parent) : TCadPorChave(parent)
{
    // All three buttons are guarded by the same code, cdAdministracao.
    DefineOperacao(tbtInclui, Administracao::cdAdministracao);
    DefineOperacao(tbtAltera, Administracao::cdAdministracao);
    DefineOperacao(tbtExclui, Administracao::cdAdministracao);
}

QComboBox *TCadAdministracao::ListaComBusca(const QString &rotulo, const QString &nome, const QString &dica,
                                            QToolButton *&botao)
{
    auto *linha = new QWidget(tbsDados);
    auto *caixa = new QHBoxLayout(linha);
    caixa->setContentsMargins(0, 0, 0, 0);
    auto *cbb = new QComboBox(linha);
    cbb->setObjectName(nome);
    cbb->setMaxVisibleItems(20);
    cbb->setMinimumContentsLength(30);
    cbb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    botao = new QToolButton(linha);
    // The button's name is the combo's name with its first three characters replaced: "cbbGrupo"
    // gives "btnGrupo".
    botao->setObjectName(QStringLiteral("btn") + nome.mid(3));
    botao->setIcon(IconeCadastro(TIcone::Localiza));
    botao->setToolTip(dica);
    caixa->addWidget(cbb);
    caixa->addWidget(botao);
    caixa->addStretch();
    InsereControle(linha, rotulo, tbsDados);
    return cbb;
}

bool TCadAdministracao::Escolhe(const QString &janela, int &chave)
{
    const QPoint pos = PosicaoDoSeletor(this);
    QVariantMap entrada{{QStringLiteral("esquerda"), pos.x()}, {QStringLiteral("topo"), pos.y()}}, saida;
    // Only a result of 1 counts as a pick; any other result leaves `chave` unchanged and returns
    // false.
    if (RegistroJanelas::abreDialogo(janela, this, entrada, &saida) != 1)
        return false;
    // The key comes from the "Coringa" entry of the output map; toInt gives 0 when the entry is
    // missing.
    chave = saida.value(QStringLiteral("Coringa")).toInt();
    return true;
}

QVariant TCadAdministracao::ChaveOuNulo(const QComboBox *cbb)
{
    // Index 0 (the "select" entry) and -1 (nothing selected) both give a null QVariant.
    return cbb->currentIndex() <= 0 ? QVariant() : QVariant(TGeral::CbbChave(cbb));
}

void TCadAdministracao::SelecionaChave(QComboBox *cbb, int chave)
{
    // Keys below 1 and keys that are not in the list both select index 0; qMax turns the -1 of a
    // key not found into 0.
    cbb->setCurrentIndex(chave >= 1 ? qMax(0, TGeral::CbbIndiceDoObjeto(cbb, chave)) : 0);
}

void TCadAdministracao::Obrigatorio(QWidget *controle, const QString &mensagem)
{
    m_obrigatorios.append({controle, mensagem});
}

bool TCadAdministracao::Recusa(const QString &mensagem, QWidget *controle)
{
    // Switches PGC to the data tab first, so the control that gets the focus is visible.
    PGC->setCurrentWidget(tbsDados);
    Sessao().MSG_OK(mensagem, true);
    controle->setFocus();
    return false;
}

void TCadAdministracao::tbtGravaClick()
{
    // The required fields and ConfereRegistro are checked only on insert and update; other
    // operations go straight to the inherited handler.
    if (Op == TOperacao::i || Op == TOperacao::u) {
        for (const auto &[controle, mensagem] : std::as_const(m_obrigatorios)) {
            bool falta = false;
            // Only QLineEdit and QComboBox are tested; a required control of any other type never
            // counts as missing.
            if (auto *edt = qobject_cast<QLineEdit *>(controle))
                falta = edt->text().trimmed().isEmpty();
            else if (auto *cbb = qobject_cast<QComboBox *>(controle))
                falta = cbb->currentIndex() <= 0;
            if (falta) {
                Recusa(mensagem, controle);
                return;
            }
        }
        if (!ConfereRegistro())
            return;
    }
    TCadPorChave::tbtGravaClick();
}
