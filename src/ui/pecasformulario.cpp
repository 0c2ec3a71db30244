/*
 * Helpers shared by the forms: label builders, filling and checking lookup combo boxes, the user
 * finder wrapper, plan point colours, row selection, and the filter-box hint, which attaches a
 * TDicaDoFiltro event filter to its box.
 */
#include "ui/pecasformulario.h"

#include "data/consulta.h"
#include "data/geral.h"
#include "ui/localizausuario.h"

#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

QLabel *TituloPagina(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setPixelSize(15);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: rgb(0, 96, 191);"));
    return l;
}

QLabel *RotuloDoCadastro(QWidget *pai, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("lblUsuarioCadatroEData"));
    QFont negrito = l->font();
    negrito.setBold(true);
    l->setFont(negrito);
    return l;
}

void MontaEscolha(QComboBox *cbb, const QString &primeiro, const QString &sql, const QString &chave,
                  const QString &texto, int escolhida)
{
    TConsulta q(sql);
    // Signals stay blocked until the function returns, so neither the fill nor the choice of entry
    // below triggers a currentIndexChanged handler.
    const QSignalBlocker b(cbb);
    Sessao().MontaCbb(primeiro, chave, texto, cbb, q);
    if (escolhida >= 1)
        cbb->setCurrentIndex(TGeral::CbbIndiceDoObjeto(cbb, escolhida));
    // Whatever index the fill and the lookup leave, a negative one falls back to the placeholder
    // at 0.
    if (cbb->currentIndex() < 0)
        cbb->setCurrentIndex(0);
}

bool ExigeEscolhas(std::initializer_list<TEscolhaExigida> exigidas, const std::function<void()> &mostraPagina)
{
    for (const TEscolhaExigida &e : exigidas) {
        // Index 0 is the placeholder and -1 an empty list, so only an index above 0 passes; lists
        // are checked in the order given, and the first failure stops the check.
        if (e.lista->currentIndex() > 0)
            continue;
        Sessao().MSG_OK(e.mensagem, true);
        if (mostraPagina)
            mostraPagina();
        e.lista->setFocus();
        return false;
    }
    return true;
}

bool EscolheUsuario(QWidget *janela, int &idUsuario, QLineEdit *campo)
{
    int id = 0;
    QString nome;
    if (!TfrmLocalizaUsuario::Localiza(id, nome, janela))
        return false;
    idUsuario = id;
    // The name is trimmed before it is shown; idUsuario changes only after the finder was
    // accepted.
    campo->setText(nome.trimmed());
    return true;
}

QColor CorDoTipoPonto(const QString &tipo)
{
    if (tipo == u"01 - FORTE (IN)")
        return QColor(0, 128, 0);
    if (tipo == u"02 - FRACO (IN)")
        return QColor(0, 0, 255);
    if (tipo == u"03 - OPORTUNIDADE (EX)")
        return QColor(255, 69, 0);
    if (tipo == u"04 - AMEAÇA (EX)")
        return QColor(128, 0, 128);
    return {};
}

void SelecionaLinha(QTreeWidget *lista, QTreeWidgetItem *item)
{
    if (!item)
        return;
    lista->setCurrentItem(item);
    item->setSelected(true);
    lista->scrollToItem(item);
    lista->setFocus();
}

namespace {

// Empties its box as the user moves into it (and out of it, when asked).
class TDicaDoFiltro : public QObject {
public:
    TDicaDoFiltro(QLineEdit *caixa, TSaidaDoFiltro saida) : QObject(caixa), m_caixa(caixa), m_saida(saida)
    {
        // The filter is parented to the box, so it is deleted with the box and needs no other
        // owner.
        caixa->installEventFilter(this);
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        const bool entra = evento->type() == QEvent::FocusIn;
        const bool sai = evento->type() == QEvent::FocusOut && m_saida == TSaidaDoFiltro::Esvazia;
        if (objeto == m_caixa && (entra || sai) && movimento(static_cast<QFocusEvent *>(evento)->reason()))
            m_caixa->clear();
        // Returning false lets the box handle the focus event as usual; only the text is cleared.
        return false;
    }

private:
    static bool movimento(Qt::FocusReason r)
    {
        // Focus changing with window activation, a popup or the menu bar leaves the text alone;
        // every other reason counts as a move into or out of the box.
        return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason;
    }

    QLineEdit *m_caixa;
    TSaidaDoFiltro m_saida;
};

} // namespace

void DicaDoFiltro(QLineEdit *caixa, const QString &dica, TSaidaDoFiltro saida)
{
    caixa->setPlaceholderText(dica);
    new TDicaDoFiltro(caixa, saida);
}
