/*
 * Builds the reminder windows for items that other systems leave pending for the current user:
 * transfers awaiting acceptance, overdue service orders, and order items awaiting receipt
 * confirmation. Each kind is a TTipoPendencia in a static list built once. It holds the kind's
 * texts, its columns and a function that appends the kind's SQL to a TConsulta. TfrmPendencia runs
 * that query with :idUsuario bound to the session user and lists the rows. It also keeps a
 * per-user, per-kind counter of how often the reminder was shown, checks it against a limit, and
 * stores it through SPUsegUsuarioBloqueioAvisos_Quantidades. Once the count passes the limit and
 * the session's system name differs from the kind's, closing the reminder ends the program.
 */
#include "reminders/pendencias.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "ui/icones.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Shortcut to the data module's dialect, which builds the SQL fragments that vary by dialect
// (concatenation, soData).
const TDialeto &dialeto()
{
    return DM()->dialeto();
}

// The counter row of the user and kind: the highest key when the user holds
// more than one for the kind, so every pending row is listed once.
QString contador(int tipo)
{
    // %1 is the kind number; :idUsuario is bound later in VerificaPendencias. Being an INNER JOIN,
    // a user with no counter row for the kind gets no rows at all, so the reminder stays silent.
    return QStringLiteral("INNER JOIN segUsuarioBloqueioAvisos B WITH (NOLOCK) ON B.idBloqueio = "
                          "(SELECT MAX(B2.idBloqueio) FROM segUsuarioBloqueioAvisos B2 WITH (NOLOCK) "
                          "WHERE B2.idUsuario = :idUsuario AND B2.idTipoAviso = %1)")
        .arg(tipo);
}

const QString &colunasContador()
{
    // Built once and shared by every kind's SELECT. ISNULL makes qtBloqueiaParametro 0 when
    // parameter 9044 has no row. VerificaPendencias falls back to this value when the row's own
    // qtBloqueia is below 1.
    static const QString t = QStringLiteral(
        "B.idBloqueio, B.qtVisto, B.qtBloqueia, "
        "ISNULL((SELECT P.vlInteger FROM cntParametro P WITH (NOLOCK) WHERE P.idParametro = 9044), 0) AS qtBloqueiaParametro");
    return t;
}

// Branches the user sees, for a service order registered in or sent to one.
const QString &osVisivel()
{
    // Starts with AND and refers to alias O, so it only fits a query on funOS aliased O that
    // already has a WHERE, as in ordemServico.
    static const QString t = QStringLiteral(
        "  AND EXISTS (SELECT 1 FROM segVisibilidadeFilial VF WITH (NOLOCK) WHERE VF.idUsuario = :idUsuario"
        " AND (VF.idFilial = O.idFilialCadastro OR VF.idFilial = O.idFilialDestino))");
    return t;
}

// Two SELECTs joined by UNION ALL. The transfer part lists movements whose destination location
// belongs to the user and that have no exclusion record. The exclusion part lists movements whose
// source location belongs to the user and that do have one. Both return the same columns, so the
// final ORDER BY sorts them together by date.
void estoque(TConsulta &q)
{
    const TDialeto &d = dialeto();
    const QString local = d.concat({QStringLiteral("L.nmLocal"), QStringLiteral("' - '"), QStringLiteral("F.nmFilial")});
    // Captures q and local by reference; local is the dialect's concatenation of location and
    // branch names, e.g. "Depósito - Centro".
    auto parte = [&](const QString &tipo, const QString &localDoUsuario, bool exclusao) {
        q.add(QStringLiteral("SELECT MO.idMovimento, MO.dtMovimento, ") + local + QStringLiteral(" AS nmLocalCompleto,"))
            .add(QStringLiteral("       I.nmItem, '") + tipo + QStringLiteral("' AS Tipo, ") + colunasContador())
            .add(QStringLiteral("FROM estMovimento MO WITH (NOLOCK)"))
            .add(QStringLiteral("INNER JOIN estLocal L WITH (NOLOCK) ON L.idLocal = ") + localDoUsuario)
            .add(QStringLiteral("INNER JOIN tbgFilial F WITH (NOLOCK) ON F.idFilial = L.idFilial"))
            .add(QStringLiteral("INNER JOIN estItem I WITH (NOLOCK) ON I.idItem = MO.idItem"))
            .add(QStringLiteral("INNER JOIN estUsuarioLocal UL WITH (NOLOCK) ON UL.idLocal = ") + localDoUsuario
                 + QStringLiteral(" AND UL.idUsuario = :idUsuario"))
            .add(contador(1))
            .add(QStringLiteral("WHERE MO.idTipoMovimento = 50 AND MO.idMovimentoConfirma IS NULL"))
            .add(QStringLiteral("  AND ") + (exclusao ? QStringLiteral("EXISTS") : QStringLiteral("NOT EXISTS"))
                 + QStringLiteral(" (SELECT 1 FROM estMovimentoTransferenciaExclusao X WITH (NOLOCK) "
                                  "WHERE X.idMovimento = MO.idMovimento)"));
    };
    // Tipo is a literal column, so the list tells the two halves apart.
    parte(QStringLiteral("TRANSFERÊNCIA"), QStringLiteral("MO.idLocalDestino"), false);
    q.add(QStringLiteral("UNION ALL"));
    parte(QStringLiteral("EXCLUSÃO"), QStringLiteral("MO.idLocal"), true);
    q.add(QStringLiteral("ORDER BY dtMovimento DESC"));
}

// Lists vehicle transfers into branches the user sees that have no acceptance date and no
// accepting user.
void veiculo(TConsulta &q)
{
    // nnVeiculo and dsPlaca are trimmed here and joined in Preenche for the column whose field is
    // "Veiculo". A null description becomes a single space, which the Bruto format shows without
    // trimming.
    q.add(QStringLiteral("SELECT T.*, FS.nmFilial AS FilialSaida, FE.nmFilial AS FilialEntrada,"))
        .add(QStringLiteral("       RTRIM(LTRIM(V.nnVeiculo)) AS nnVeiculo, RTRIM(LTRIM(V.dsPlaca)) AS dsPlaca,"))
        .add(QStringLiteral("       ISNULL(T.dsTransferencia, ' ') AS dsDescricao, ") + colunasContador())
        .add(QStringLiteral("FROM frtTransferenciaVeiculo T WITH (NOLOCK)"))
        .add(QStringLiteral("INNER JOIN tbgFilial FS WITH (NOLOCK) ON FS.idFilial = T.idFilialSaida"))
        .add(QStringLiteral("INNER JOIN tbgFilial FE WITH (NOLOCK) ON FE.idFilial = T.idFilialEntrada"))
        .add(QStringLiteral("INNER JOIN frtVeiculo V WITH (NOLOCK) ON V.idVeiculo = T.idVeiculo"))
        .add(QStringLiteral("INNER JOIN segVisibilidadeFilial VF WITH (NOLOCK) ON VF.idFilial = T.idFilialEntrada"))
        .add(contador(2))
        .add(QStringLiteral("WHERE VF.idUsuario = :idUsuario AND T.dtAceite IS NULL AND T.idUsuarioAceite IS NULL"))
        .add(QStringLiteral("ORDER BY T.dtTransferencia DESC"));
}

void patrimonio(TConsulta &q)
{
    // Lists asset transfers into locations linked to the user with cdStatus 0. The exit location
    // is a LEFT JOIN, so a transfer without one is still listed with an empty "Local de Saída".
    q.add(QStringLiteral("SELECT T.idTransferencia, P.dsDescricao, P.cdEtiqueta, P.vlValor, LS.nmLocal AS Saida,"))
        .add(QStringLiteral("       LE.nmLocal AS Entrada, T.dtCadastro, U.nmLogin, ") + colunasContador())
        .add(QStringLiteral("FROM estTransferencia T WITH (NOLOCK)"))
        .add(QStringLiteral("INNER JOIN estPatrimonio P WITH (NOLOCK) ON P.idPatrimonio = T.idPatrimonio"))
        .add(QStringLiteral("INNER JOIN vwUsuario U WITH (NOLOCK) ON U.idUsuario = T.idUsuarioCadastro"))
        .add(QStringLiteral("INNER JOIN estLocal LE WITH (NOLOCK) ON LE.idLocal = T.idLocalEntrada"))
        .add(QStringLiteral("LEFT JOIN estLocal LS WITH (NOLOCK) ON LS.idLocal = T.idLocalSaida"))
        .add(QStringLiteral("INNER JOIN estUsuarioLocal UL WITH (NOLOCK) ON UL.idLocal = T.idLocalEntrada "
                            "AND UL.idUsuario = :idUsuario"))
        .add(contador(3))
        .add(QStringLiteral("WHERE T.cdStatus = 0"))
        .add(QStringLiteral("ORDER BY T.dtCadastro DESC"));
}

void fardamento(TConsulta &q)
{
    // Lists uniform items that were sent but not yet received, outside return requests, for
    // requests whose movement location is linked to the user. The tables come from the dbFolha
    // database.
    q.add(QStringLiteral("SELECT FS.idFardamentoSolicitacao, FU.nmFuncionario, I.nmItem, FS.nnQtd, FS.nnQtdEnviada,"))
        .add(QStringLiteral("       FS.dsMedida, SF.dtCadastro, FS.dtEnviada, UE.nmPessoa AS nmUsuarioEnvia,"))
        .add(QStringLiteral("       UR.nmPessoa AS nmUsuarioRecebe, FS.dtRecebida, ") + colunasContador())
        .add(QStringLiteral("FROM dbFolha..folSolicitacaoFardamento SF WITH (NOLOCK)"))
        .add(QStringLiteral("INNER JOIN dbFolha..folFardamentoSolicitacao FS WITH (NOLOCK) "
                            "ON FS.idSolicitacaoFardamento = SF.idSolicitacaoFardamento"))
        .add(QStringLiteral("INNER JOIN dbFolha..vwUltimaCarreiraFuncionario FU WITH (NOLOCK) "
                            "ON FU.idFuncionario = SF.idFuncionario"))
        .add(QStringLiteral("INNER JOIN estItem I WITH (NOLOCK) ON I.idItem = FS.idItem"))
        .add(QStringLiteral("INNER JOIN estUsuarioLocal UL WITH (NOLOCK) ON UL.idLocal = SF.idLocalMovimento "
                            "AND UL.idUsuario = :idUsuario"))
        // A user's key is the person's: the names by key, without the whole user view.
        .add(QStringLiteral("LEFT JOIN tbgPessoa UE WITH (NOLOCK) ON UE.idPessoa = FS.idUsuarioEnvia"))
        .add(QStringLiteral("LEFT JOIN tbgPessoa UR WITH (NOLOCK) ON UR.idPessoa = FS.idUsuarioRecebe"))
        .add(contador(4))
        .add(QStringLiteral("WHERE SF.flDevolucao = 0 AND FS.dtEnviada IS NOT NULL AND FS.dtRecebida IS NULL"))
        .add(QStringLiteral("ORDER BY FU.nmFuncionario, I.nmItem"));
}

// Shared by kinds 5 and 6. Only the WHERE differs: kind 5 takes status 2 orders executed more than
// five days before GETDATE(); kind 6 takes status 1 orders dated more than five days before
// GETDATE() as wrapped by d.soData.
void ordemServico(TConsulta &q, int tipo)
{
    const TDialeto &d = dialeto();
    q.add(QStringLiteral("SELECT O.idOS, O.cdOS, O.dtOS, PS.nmPessoa AS nmSolicitante, PF.nmPessoa AS nmFalecido,"))
        .add(QStringLiteral("       F.nmFilial, ") + colunasContador())
        .add(QStringLiteral("FROM funOS O WITH (NOLOCK)"))
        .add(QStringLiteral("LEFT JOIN tbgPessoa PS WITH (NOLOCK) ON PS.idPessoa = O.idSolicitante"))
        .add(QStringLiteral("LEFT JOIN tbgPessoa PF WITH (NOLOCK) ON PF.idPessoa = O.idFalecido"))
        .add(QStringLiteral("LEFT JOIN tbgFilial F WITH (NOLOCK) ON F.idFilial = O.idFilialCadastro"))
        .add(contador(tipo));
    if (tipo == 5)
        q.add(QStringLiteral("WHERE O.idStatus = 2 AND DATEADD(DAY, 5, O.dtExecutada) < GETDATE()"));
    else
        q.add(QStringLiteral("WHERE O.idStatus = 1 AND DATEADD(DAY, 5, O.dtOS) < ") + d.soData(QStringLiteral("GETDATE()")));
    // Visibility is added after the kind's WHERE because osVisivel begins with AND.
    q.add(osVisivel()).add(QStringLiteral("ORDER BY O.cdOS"));
}

// Kind 5 reuses the order query with its own WHERE and counter.
void baixaItensOS(TConsulta &q)
{
    ordemServico(q, 5);
}

// Kind 6, the same order query with its open-order condition.
void osAbertas(TConsulta &q)
{
    ordemServico(q, 6);
}

// Lists ordered items that were sent but have no received quantity, once the driver confirmation
// is older than the counter's nnQtdDias days. For example, confirmation on day 10 with nnQtdDias 3
// lists the item once day 13 is before the current date; a null nnQtdDias counts as 0 days.
void pedidoLirante(TConsulta &q)
{
    const TDialeto &d = dialeto();
    q.add(QStringLiteral("SELECT I.id, P.idPedido, F.nmFilial, C.nmComponente, I.qtdItem, I.qtdEnviado, U.nmUsuario, ")
          + colunasContador())
        .add(QStringLiteral("FROM dbPetalon..pedido P WITH (NOLOCK)"))
        .add(QStringLiteral("INNER JOIN dbPetalon..OrdemCompra_Pedido OC WITH (NOLOCK) ON OC.idPedido = P.idPedido"))
        .add(QStringLiteral("INNER JOIN dbPetalon..item_pedido I WITH (NOLOCK) ON I.idPedido = P.idPedido"))
        .add(QStringLiteral("INNER JOIN dbPetalon..floComponente C WITH (NOLOCK) ON C.idComponente = I.idComponente"))
        .add(QStringLiteral("INNER JOIN vwUsuario U WITH (NOLOCK) ON U.idUsuario = P.idUsuario"))
        .add(QStringLiteral("INNER JOIN tbgFilial F WITH (NOLOCK) ON F.idFilial = P.idFilial"))
        .add(QStringLiteral("INNER JOIN segVisibilidadeFilial VF WITH (NOLOCK) ON VF.idFilial = P.idFilial "
                            "AND VF.idUsuario = :idUsuario"))
        .add(contador(8))
        .add(QStringLiteral("WHERE I.qtdEnviado IS NOT NULL AND I.qtdRecebido IS NULL"))
        .add(QStringLiteral("  AND DATEADD(DAY, ISNULL(B.nnQtdDias, 0), OC.dtConfirmacaoMotorista) < ")
             + d.soData(QStringLiteral("GETDATE()")))
        .add(QStringLiteral("ORDER BY F.nmFilial, P.idPedido, C.nmComponente"));
}

using F = TTipoPendencia::Formato;

// Fills a kind with the acceptance texts shared by most kinds; callers may overwrite fields
// afterwards, as kind 6 does.
TTipoPendencia aceite(int id, const char *classe, const QString &caption, const QString &titulo, const QString &sistema,
                      const QString &fechamento, const QString &chave, QList<TTipoPendencia::Coluna> colunas,
                      void (*monta)(TConsulta &))
{
    TTipoPendencia t;
    t.idTipoAviso = id;
    t.classe = QString::fromLatin1(classe);
    t.caption = caption;
    t.titulo = titulo;
    t.sistema = sistema;
    t.textoInicial = QStringLiteral("Existem 0 pendências de aceite. Acesse o sistema %1 para aceitar.").arg(sistema);
    t.textoUm = QStringLiteral("Existem 1 pendência de aceite. Acesse o sistema %1 para aceitar.").arg(sistema);
    // Concatenated rather than passed through arg(sistema), because arg would consume %1 with the
    // system name and leave TextoMensagem nothing to fill with the row count.
    t.textoVarios = QStringLiteral("Existem %1 pendência de aceite. Acesse o sistema ") + sistema
        + QStringLiteral(" para aceitar.");
    t.fechamento = fechamento;
    t.chave = chave;
    t.colunas = std::move(colunas);
    t.monta = monta;
    return t;
}

// Sole builder of the static list. Its order is the order TiposPendencia returns, and its kinds
// are 1 to 6 and 8.
QList<TTipoPendencia> montaTipos()
{
    const QString quiravo = QStringLiteral("QUIRAVO");
    const QString fechaQuiravo = QStringLiteral("Vá ao sistema QUIRAVO e faça o aceite das transferências pendentes.");
    const QList<TTipoPendencia::Coluna> colunasOS = {
        {QStringLiteral("OS"), 80, QStringLiteral("cdOS")},
        {QStringLiteral("Dt. da OS"), 100, QStringLiteral("dtOS"), F::Data},
        {QStringLiteral("Solicitante"), 200, QStringLiteral("nmSolicitante")},
        {QStringLiteral("Falecido"), 200, QStringLiteral("nmFalecido")},
        {QStringLiteral("Filial"), 220, QStringLiteral("nmFilial")},
    };
    // Kind 7 is never added, so TipoPendencia(7) and CriaPendencia(7) both return null.
    QList<TTipoPendencia> l;
    l << aceite(1, "TfrmPendenciaTransferenciaEstoque", QStringLiteral("Transferência de Estoque pendentes"),
                QStringLiteral("TRANSFERÊNCIAS DE ESTOQUE"), quiravo, fechaQuiravo, QStringLiteral("idMovimento"),
                {{QStringLiteral("Dia"), 100, QStringLiteral("dtMovimento"), F::DataHora},
                 {QStringLiteral("Local"), 250, QStringLiteral("nmLocalCompleto")},
                 {QStringLiteral("Item"), 250, QStringLiteral("nmItem")},
                 {QStringLiteral("Tipo"), 95, QStringLiteral("Tipo")}},
                estoque);
    l << aceite(2, "TfrmPendenciaTransferenciaVeiculo", QStringLiteral("Transferência de veículo pendentes"),
                QStringLiteral("TRANSFERÊNCIAS DE VEÍCULO"), quiravo, fechaQuiravo, QStringLiteral("idTransferencia"),
                {{QStringLiteral("Veículo"), 100, QStringLiteral("Veiculo")},
                 {QStringLiteral("Filial de Saída"), 140, QStringLiteral("FilialSaida")},
                 {QStringLiteral("Filial de Entrada"), 140, QStringLiteral("FilialEntrada")},
                 {QStringLiteral("Descrição"), 200, QStringLiteral("dsDescricao"), F::Bruto},
                 {QStringLiteral("Data"), 120, QStringLiteral("dtTransferencia"), F::DataHoraSegundos}},
                veiculo);
    l << aceite(3, "TfrmPendenciaTransferenciaPatrimonio", QStringLiteral("Transferência de Patrimônio pendentes"),
                QStringLiteral("TRANSFERÊNCIAS DE PATRIMÔNIO"), quiravo, fechaQuiravo, QStringLiteral("idTransferencia"),
                {{QStringLiteral("Descrição do Patrimônio"), 150, QStringLiteral("dsDescricao")},
                 {QStringLiteral("Etiqueta"), 70, QStringLiteral("cdEtiqueta")},
                 {QStringLiteral("Valor (R$)"), 80, QStringLiteral("vlValor"), F::Valor, Qt::AlignRight},
                 {QStringLiteral("Local de Saída"), 145, QStringLiteral("Saida")},
                 {QStringLiteral("Local de Entrada"), 145, QStringLiteral("Entrada")},
                 {QStringLiteral("Data da Solicitação"), 110, QStringLiteral("dtCadastro"), F::DataHora, Qt::AlignHCenter},
                 {QStringLiteral("Usuário Solicitante"), 150, QStringLiteral("nmLogin")}},
                patrimonio);
    l << aceite(4, "TfrmPendenciaTransferenciaFardamento", QStringLiteral("Transferência de Fardamento pendentes"),
                QStringLiteral("TRANSFERÊNCIAS DE FARDAMENTO"), QStringLiteral("KADRO"),
                QStringLiteral("Vá ao sistema KADRO e faça o aceite das transferências pendentes."),
                QStringLiteral("idFardamentoSolicitacao"),
                {{QStringLiteral("Funionário"), 250, QStringLiteral("nmFuncionario")},
                 {QStringLiteral("Item"), 250, QStringLiteral("nmItem")},
                 {QStringLiteral("Qtd. Solicitada"), 85, QStringLiteral("nnQtd"), F::Numero, Qt::AlignRight},
                 {QStringLiteral("Qtd. Enviada"), 75, QStringLiteral("nnQtdEnviada"), F::Numero, Qt::AlignRight},
                 {QStringLiteral("Medida"), 0, QStringLiteral("dsMedida")},
                 {QStringLiteral("Solicitado"), 80, QStringLiteral("dtCadastro"), F::Data},
                 {QStringLiteral("Enviado"), 80, QStringLiteral("dtEnviada"), F::Data},
                 {QStringLiteral("Usuario Envia"), 120, QStringLiteral("nmUsuarioEnvia")},
                 {QStringLiteral("Usuario Recebe"), 120, QStringLiteral("nmUsuarioRecebe")},
                 {QStringLiteral("dt. Recebida"), 80, QStringLiteral("dtRecebida"), F::Data}},
                fardamento);
    l << aceite(5, "TfrmPendenciaBaixaItensOS", QStringLiteral("Baixa de Itens de OS pendentes"),
                QStringLiteral("BAIXA DE ITENS DE OS PENDENTES"), quiravo, fechaQuiravo, QStringLiteral("idOS"), colunasOS,
                baixaItensOS);
    // Built like the others, then its three texts are replaced by messages about open orders.
    TTipoPendencia os = aceite(6, "TfrmPendenciaOSAbertas", QStringLiteral("Baixa de Itens de OS pendentes"),
                               QStringLiteral("OS ABERTAS PENDENTES"), QStringLiteral("DORNAQUE"),
                               QStringLiteral("Vá ao sistema DORNAQUE e faça as alterações pendentes."),
                               QStringLiteral("idOS"), colunasOS, osAbertas);
    // Whole sentences replace the acceptance wording; only textoVarios keeps %1 for the count.
    os.textoInicial = QStringLiteral("Existem 0 OS com status ABERTA há mais de 5 dias. Acesse o DORNAQUE para alterar.");
    os.textoUm = QStringLiteral("Existem 1 OS com status ABERTA há mais de 5 dias. Acesse o DORNAQUE para alterar.");
    os.textoVarios = QStringLiteral("Existem %1 OS com status ABERTA há mais de 5 dias. Acesse o DORNAQUE para alterar.");
    l << os;
    l << aceite(8, "TfrmPendenciapedidoLirante", QStringLiteral("Pendência Recimento Pedido Lirante"),
                QStringLiteral("ITENS PENDENTES DE CONFIRMAÇÃO DE RECEBIMENTO"), QStringLiteral("LIRANTE"),
                QStringLiteral("Vá ao sistema LIRANTE e faça o aceite dos Pedidos pendentes de aceite de recebimento."),
                QStringLiteral("id"),
                {{QStringLiteral("Nº Pedido"), 70, QStringLiteral("idPedido"), F::Numero, Qt::AlignRight},
                 {QStringLiteral("Filial"), 230, QStringLiteral("nmFilial")},
                 {QStringLiteral("Item"), 240, QStringLiteral("nmComponente")},
                 {QStringLiteral("Qtd. Solicitada"), 85, QStringLiteral("qtdItem"), F::Numero, Qt::AlignRight},
                 {QStringLiteral("Qtd. Enviada"), 85, QStringLiteral("qtdEnviado"), F::Numero, Qt::AlignRight},
                 {QStringLiteral("Solicitante"), 250, QStringLiteral("nmUsuario")}},
                pedidoLirante);
    return l;
}

// Turns one query value into list text by the column's format; a null or invalid value gives an
// empty cell under every format.
QString formata(const QVariant &v, TTipoPendencia::Formato f)
{
    if (v.isNull() || !v.isValid())
        return {};
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    switch (f) {
    case F::Texto:
        return v.toString().trimmed();
    case F::Bruto:
    case F::Numero:
        return v.toString();
    case F::Valor:
        // Brazilian locale with two decimals: 1234.5 becomes "1.234,50".
        return br.toString(v.toDouble(), 'f', 2);
    case F::Data:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    case F::DataHora:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case F::DataHoraSegundos:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    // Reached only for a Formato value outside the cases above.
    return v.toString();
}

} // namespace

const QList<TTipoPendencia> &TiposPendencia()
{
    // A function-local static is built on the first call and lives until exit. The windows keep
    // references to its elements, so this list must never be rebuilt or changed.
    static const QList<TTipoPendencia> l = montaTipos();
    return l;
}

const TTipoPendencia *TipoPendencia(int idTipoAviso)
{
    // Linear search over the kinds; the pointer stays valid for the program's life.
    for (const TTipoPendencia &t : TiposPendencia())
        if (t.idTipoAviso == idTipoAviso)
            return &t;
    return nullptr;
}

TfrmPendencia::TfrmPendencia(const TTipoPendencia &tipo, QWidget *parent) : TfrmSimples(parent), m_tipo(tipo)
{
    // Drops the first character of the class name: "TfrmPendenciaOSAbertas" becomes
    // "frmPendenciaOSAbertas".
    setObjectName(tipo.classe.mid(1));
    setWindowTitle(tipo.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    lblTitulo = new QLabel(tipo.titulo, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont ft = lblTitulo->font();
    ft.setPointSize(ft.pointSize() + 5);
    ft.setBold(true);
    lblTitulo->setFont(ft);
    lblTitulo->setAlignment(Qt::AlignCenter);

    lsvPendencias = new QTreeWidget(this);
    lsvPendencias->setObjectName(QStringLiteral("lsvPendencias"));
    lsvPendencias->setRootIsDecorated(false);
    lsvPendencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvPendencias->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvPendencias->setAlternatingRowColors(true);
    QStringList titulos;
    for (const auto &c : tipo.colunas)
        titulos << c.titulo;
    lsvPendencias->setHeaderLabels(titulos);
    int largura = 0;
    for (int i = 0; i < tipo.colunas.size(); ++i) {
        const auto &c = tipo.colunas.at(i);
        if (c.largura > 0)
            lsvPendencias->setColumnWidth(i, c.largura);
        else
            lsvPendencias->header()->setSectionResizeMode(i, QHeaderView::ResizeToContents);
        // The header takes each column's own alignment, e.g. right-aligned amounts.
        lsvPendencias->headerItem()->setTextAlignment(i, c.alinhamento | Qt::AlignVCenter);
        // Adds up the column widths for the initial window width, counting 70 for each column
        // sized to its contents.
        largura += c.largura > 0 ? c.largura : 70;
    }

    lblMensagem = new QLabel(tipo.textoInicial, this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setWordWrap(true);
    lblAviso = new QLabel(TextoAviso(0), this);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    QFont fa = lblAviso->font();
    fa.setBold(true);
    lblAviso->setFont(fa);
    lblAviso->setStyleSheet(QStringLiteral("color: blue"));

    btnOK = new QPushButton(IconeCadastro(TIcone::OK), QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnOK->setDefault(true); // Enter closes the reminder
    btnOK->setMinimumWidth(100);
    // OK closes the dialog; the closing rule runs only after exec returns in VerificaPendencias.
    connect(btnOK, &QPushButton::clicked, this, [this] { fechaJanela(QDialog::Accepted); });

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(12, 12, 12, 12);
    raiz->addWidget(lblTitulo);
    raiz->addWidget(lsvPendencias, 1);
    raiz->addWidget(lblMensagem);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(lblAviso, 1);
    baixo->addWidget(btnOK);
    raiz->addLayout(baixo);
    // At least 560 wide. The order columns give 80+100+200+200+220 = 800, plus a 40 margin = 840.
    resize(std::max(560, largura + 40), 380);
}

QString TfrmPendencia::TextoMensagem(int linhas) const
{
    // One row uses textoUm. Any other count fills %1: 3 gives "Existem 3 ...", and 0 gives
    // "Existem 0 ...".
    return linhas == 1 ? m_tipo.textoUm : m_tipo.textoVarios.arg(linhas);
}

QString TfrmPendencia::TextoAviso(int restantes)
{
    // Singular only for exactly 1; 0 reads "Faltam 0 avisos".
    if (restantes == 1)
        return QStringLiteral("Falta 1 aviso antes do bloqueio do sistema!");
    return QStringLiteral("Faltam %1 avisos antes do bloqueio do sistema!").arg(restantes);
}

bool TfrmPendencia::Esgotado() const
{
    // True once the shown count passes the limit and the session's system, uppercased, differs
    // from the kind's. With flApenasNotifica both counters stay 0, so this is false.
    return qtVisto > qtBloqueia && Sessao().nmSistema.toUpper() != m_tipo.sistema;
}

bool TfrmPendencia::Preenche(TConsulta &q, int &linhas, int &idBloqueio, int &visto, int &bloqueia,
                             int &bloqueiaParametro)
{
    // Clears the list first, so a repeated call never stacks rows.
    linhas = 0;
    lsvPendencias->clear();
    QList<QTreeWidgetItem *> itens;
    while (q.proximo()) {
        auto *item = new QTreeWidgetItem;
        for (int i = 0; i < m_tipo.colunas.size(); ++i) {
            const auto &c = m_tipo.colunas.at(i);
            QString texto;
            if (c.campo == u"Veiculo")
                texto = q.valor(QStringLiteral("nnVeiculo")).toString() + QStringLiteral(" - ")
                    + q.valor(QStringLiteral("dsPlaca")).toString();
            else
                texto = formata(q.valor(c.campo), c.formato);
            item->setText(i, texto);
            item->setTextAlignment(i, c.alinhamento | Qt::AlignVCenter);
        }
        // Each row carries its key column under Qt::UserRole of column 0.
        item->setData(0, Qt::UserRole, q.valor(m_tipo.chave));
        itens << item;
        // Every row carries the same counter.
        idBloqueio = q.valor(QStringLiteral("idBloqueio")).toInt();
        visto = q.valor(QStringLiteral("qtVisto")).toInt();
        bloqueia = q.valor(QStringLiteral("qtBloqueia")).toInt();
        bloqueiaParametro = q.valor(QStringLiteral("qtBloqueiaParametro")).toInt();
        ++linhas;
    }
    // The items are added in one call after the loop.
    lsvPendencias->addTopLevelItems(itens);
    return linhas > 0;
}

int TfrmPendencia::VerificaPendencias()
{
    TGeral &s = Sessao();
    TConsulta q;
    m_tipo.monta(q);
    q.bind(QStringLiteral("idUsuario"), s.idUsuario);
    q.abre();
    int linhas = 0, idBloqueio = 0, visto = 0, bloqueia = 0, bloqueiaParametro = 0;
    if (!Preenche(q, linhas, idBloqueio, visto, bloqueia, bloqueiaParametro)) {
        // With nothing pending, the counter is reset only when counting is on. No window is shown
        // and 0 is returned.
        if (!flApenasNotifica)
            zeraContador();
        return 0;
    }
    if (flApenasNotifica) {
        // Nothing is counted; the message still tells how many items wait.
        lblMensagem->setText(TextoMensagem(linhas));
        lblAviso->clear();
    } else {
        // Set on the session whenever counted rows were found, before the window opens.
        s.flLimitaFunerarioGestorPendencias = true;
        // This showing counts too: a stored 2 becomes 3.
        qtVisto = visto + 1;
        // A row limit below 1 falls back to parameter 9044. With visto 2, bloqueia 0 and parameter
        // 5: qtVisto 3, qtBloqueia 5, restantes 2, "Faltam 2 avisos". With visto 5 and bloqueia 5:
        // qtVisto 6, restantes -1.
        qtBloqueia = bloqueia < 1 ? bloqueiaParametro : bloqueia;
        const int restantes = qtBloqueia - qtVisto;
        lblMensagem->setText(TextoMensagem(linhas));
        // Negative means the limit has been passed, the same condition Esgotado tests. The warning
        // text appears only when the session's system differs from the kind's, because only then
        // does closing end the program.
        if (restantes < 0) {
            lblAviso->setText(s.nmSistema.toUpper() != m_tipo.sistema ? QStringLiteral("ATENÇÃO! O SISTEMA SERÁ FECHADO!")
                                                                       : QString());
            lblAviso->setStyleSheet(QStringLiteral("color: red"));
        } else {
            lblAviso->setText(TextoAviso(restantes));
        }
        // Stores the new counts on the counter row read, before the window opens.
        TProcedimento sp(QStringLiteral("SPUsegUsuarioBloqueioAvisos_Quantidades"));
        sp.param(QStringLiteral("idBloqueio"), QMetaType::Int, idBloqueio)
            .param(QStringLiteral("qtVisto"), QMetaType::Int, qtVisto)
            .param(QStringLiteral("qtBloqueia"), QMetaType::Int, qtBloqueia);
        sp.executa();
    }
    // Centred on the parent and shown modally; the check returns only after the user closes it.
    centraliza(parentWidget());
    exec();
    // Runs after exec, so the user sees the list before the program may end.
    aplicaRegraDeFechamento();
    return linhas;
}

void TfrmPendencia::zeraContador()
{
    TGeral &s = Sessao();
    // The latest counter row for this kind and user, found the same way as in contador.
    const int idBloqueio = s.Volte(QStringLiteral("SELECT MAX(idBloqueio) AS idBloqueio FROM segUsuarioBloqueioAvisos WITH (NOLOCK) "
                                                  "WHERE idTipoAviso = :tipo AND idUsuario = :idUsuario"),
                                   QStringLiteral("idBloqueio"), 0,
                                   {{QStringLiteral("tipo"), m_tipo.idTipoAviso}, {QStringLiteral("idUsuario"), s.idUsuario}})
                               .toInt();
    // No counter row means there is nothing to reset.
    if (idBloqueio <= 0)
        return;
    // The limit is reset to the parameter 9044 value and the shown count to 0.
    const int limite = s.Volte(QStringLiteral("SELECT vlInteger FROM cntParametro WITH (NOLOCK) WHERE idParametro = 9044"),
                               QStringLiteral("vlInteger"), 0, {})
                           .toInt();
    TProcedimento sp(QStringLiteral("SPUsegUsuarioBloqueioAvisos_Quantidades"));
    sp.param(QStringLiteral("idBloqueio"), QMetaType::Int, idBloqueio)
        .param(QStringLiteral("qtVisto"), QMetaType::Int, 0)
        .param(QStringLiteral("qtBloqueia"), QMetaType::Int, limite);
    sp.executa();
}

void TfrmPendencia::aplicaRegraDeFechamento()
{
    // Does nothing unless the count was used up and the session's system differs from the kind's.
    if (!Esgotado())
        return;
    TGeral &s = Sessao();
    s.MSG_OK(QStringLiteral("O Sistema será fechado!\n") + m_tipo.fechamento
                 + QStringLiteral("\nCaso seja urgente, entre em contato com o Quiravo e peça a liberação de acesso."),
             true);
    // Shows the kind's closing line first, then ends the whole program with code 0.
    s.servicos().encerrarPrograma(0);
}

std::unique_ptr<TfrmPendencia> CriaPendencia(int idTipoAviso, QWidget *parent)
{
    // Maps each listed kind to its subclass, whose constructor looks its kind up with
    // TipoPendencia.
    switch (idTipoAviso) {
    case 1:
        return std::make_unique<TfrmPendenciaTransferenciaEstoque>(parent);
    case 2:
        return std::make_unique<TfrmPendenciaTransferenciaVeiculo>(parent);
    case 3:
        return std::make_unique<TfrmPendenciaTransferenciaPatrimonio>(parent);
    case 4:
        return std::make_unique<TfrmPendenciaTransferenciaFardamento>(parent);
    case 5:
        return std::make_unique<TfrmPendenciaBaixaItensOS>(parent);
    case 6:
        return std::make_unique<TfrmPendenciaOSAbertas>(parent);
    case 8:
        return std::make_unique<TfrmPendenciapedidoLirante>(parent);
    }
    // Kind 7 and any unlisted number end here.
    return nullptr;
}

bool ExecutaPendencia(int idTipoAviso, bool flApenasNotifica, QWidget *sobre)
{
    // The unique_ptr deletes the window when this function returns, after the modal check is done.
    const std::unique_ptr<TfrmPendencia> janela = CriaPendencia(idTipoAviso, sobre);
    if (!janela)
        return false;
    // Must be set before VerificaPendencias, which reads it to decide whether to count and store.
    janela->flApenasNotifica = flApenasNotifica;
    janela->VerificaPendencias();
    return true;
}
