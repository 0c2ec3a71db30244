/*
 * Turns a database error into a TRecusa, which holds the kind of refusal and the tables involved,
 * and from these builds a Portuguese message. Le first tries the embedded engine's "constraint
 * failed" form, then the server's error numbers and texts. When the error names no table, Le takes
 * tables from the context: chaveDe for a record in use, chavePara for a missing record, otherwise
 * the table the statement or procedure writes. Cadastros maps lower-cased table names to the
 * plural names the windows use, and TabelaDoProcedimento gets a table from an SPI/SPU/SPD
 * procedure name.
 */
#include "data/recusa.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

namespace {

// What each table holds, as the windows call it: plural, without article,
// so that it reads after "usado por" and "em".
const QHash<QString, QString> &Cadastros()
{
    // Built once, on the first call, as a function-local static. Keys are lower-cased so that
    // lookups match any case, and the names are decoded as UTF-8.
    static const QHash<QString, QString> nomes = [] {
        const QList<std::pair<const char *, const char *>> tabela{
            // shared and security tables
            {"tbgEmpresa", "empresas"},
            {"tbgFilial", "filiais"},
            {"tbgRegional", "regionais"},
            {"tbgPessoa", "pessoas"},
            {"tbgDepartamento", "departamentos"},
            {"segUsuario", "usuários"},
            {"SegGrupo", "grupos de usuários"},
            {"segUsuarioGrupo", "grupos dos usuários"},
            {"SegOperacao", "operações"},
            {"SegOperacaoGrupo", "permissões dos grupos"},
            {"segVisibilidadeFilial", "filiais visíveis aos usuários"},
            {"segSistema", "sistemas"},
            {"segVersaoSistema", "versões do sistema"},
            {"segImagemSistemas", "imagens do sistema"},
            {"segUsuarioBloqueioAvisos", "avisos de bloqueio dos usuários"},
            {"segConexao", "conexões"},
            {"velSenhaInicial", "senhas iniciais"},
            {"velAuditoriaAdministracao", "auditoria da administração"},
            {"velParametroDescricao", "descrições dos parâmetros"},
            {"tbgMensagem", "mensagens"},
            {"tbgDestinatarioMensagem", "destinatários das mensagens"},
            {"tbgMensagemLida", "mensagens lidas"},
            {"tbgArquivoMensagem", "arquivos das mensagens"},
            {"tbgHorarioDeTrabalho", "horários de trabalho"},
            {"tbgSolicitacaoHoraExtra", "solicitações de hora extra"},
            {"tbgArquivosProcedimentos", "arquivos de procedimentos"},
            {"cntParametro", "parâmetros"},
            {"cntEventoContrato", "eventos de contrato"},
            // planning
            {"vltTipoPlanejamento", "tipos de ponto do planejamento"},
            {"vltTipoObjetivo", "tipos de objetivo"},
            {"vltObjetivo", "objetivos"},
            {"vltArquivoObjetivo", "anexos dos objetivos"},
            {"vltObjetivoIndicador", "indicadores dos objetivos"},
            {"vltPlanejamento", "planejamentos"},
            {"vltPlanejamentoObjetivo", "objetivos dos planejamentos"},
            {"vltPlanejamentoUsuario", "usuários dos planejamentos"},
            {"vltPontoPlanejamento", "pontos do planejamento"},
            {"vltPontoObjetivo", "objetivos dos pontos do planejamento"},
            // activities, indicators and analyses
            {"vltStatusAtividade", "status de atividade"},
            {"vltAtividade", "atividades"},
            {"vltAtividadeFilial", "filiais das atividades"},
            {"vltAtividadeIndicador", "indicadores das atividades"},
            {"vltAtividadeUsuario", "usuários das atividades"},
            {"vltAtividadeRelacionada", "atividades relacionadas"},
            {"vltCheckList", "itens de check list das atividades"},
            {"vltTipoIndicador", "tipos de indicador"},
            {"vltIndicador", "indicadores"},
            {"vltArquivoIndicador", "anexos dos indicadores"},
            {"vltSWOT", "análises SWOT"},
            {"vltTipoSWOT", "tipos de ponto de SWOT"},
            {"vltPontoSWOT", "pontos de SWOT"},
            {"vltPontoFilial", "filiais dos pontos de SWOT"},
            {"vltBrainStorm", "brainstorms"},
            {"vltPontoBrainstorm", "pontos de brainstorm"},
            // protocols and sprints
            {"proStatusSolicitacao", "status de solicitação"},
            {"proStatusProducao", "status de produção"},
            {"proDestino", "destinos"},
            {"proAssuntoDestino", "assuntos"},
            {"proProtocolo", "protocolos"},
            {"proEquipamento", "equipamentos"},
            {"proHistorico", "históricos dos protocolos"},
            {"proArquivoProtocolo", "anexos dos protocolos"},
            {"proSprint", "sprints"},
            {"proProtocoloSprint", "protocolos das sprints"},
            {"proAtividade", "atividades dos protocolos"},
            // other systems of the group read by the reminders
            {"estLocal", "locais de estoque"},
            {"estUsuarioLocal", "usuários dos locais de estoque"},
            {"estItem", "itens de estoque"},
            {"estMovimento", "movimentos de estoque"},
            {"estMovimentoTransferenciaExclusao", "exclusões de transferências de estoque"},
            {"estPatrimonio", "patrimônios"},
            {"estTransferencia", "transferências de patrimônio"},
            {"frtVeiculo", "veículos"},
            {"frtTransferenciaVeiculo", "transferências de veículos"},
            {"funOS", "ordens de serviço"},
            {"folFuncionario", "funcionários"},
            {"folCarreira", "carreiras"},
            {"folFerias", "férias"},
            {"folUnidadeFilial", "unidades das filiais"},
            {"folSolicitacaoFardamento", "solicitações de fardamento"},
            {"folFardamentoSolicitacao", "itens das solicitações de fardamento"},
            {"floComponente", "componentes"},
            {"floSubComponente", "subcomponentes"},
            {"pedido", "pedidos"},
            {"item_pedido", "itens dos pedidos"},
            {"OrdemCompra_Pedido", "ordens de compra dos pedidos"},
        };
        QHash<QString, QString> h;
        for (const auto &[t, n] : tabela)
            h.insert(QString::fromLatin1(t).toLower(), QString::fromUtf8(n));
        return h;
    }();
    return nomes;
}

// "dbo.SPIvltAtividade3;1" → "SPIvltAtividade3".
QString semEsquemaNemGrupo(QString nome)
{
    // The last dot wins, so "db.dbo.t" becomes "t" and " dbo.[SPIx];1" becomes "SPIx".
    nome = nome.trimmed();
    const int pv = nome.indexOf(u';');
    if (pv >= 0)
        nome.truncate(pv);
    const int ponto = nome.lastIndexOf(u'.');
    if (ponto >= 0)
        nome.remove(0, ponto + 1);
    nome.remove(u'[').remove(u']');
    return nome;
}

// The table an INSERT, UPDATE or DELETE statement writes.
QString tabelaDoSql(const QString &sql);

bool ehExclusao(const TRecusa::Contexto &c)
{
    // The SQL text decides first, and REPLACE counts as a write but not as a delete. Only when the
    // text is no write does an SPD procedure prefix mean a delete.
    static const QRegularExpression escrita(QStringLiteral(R"(^\s*(INSERT|UPDATE|DELETE|REPLACE)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const auto m = escrita.match(c.sql); m.hasMatch())
        return m.captured(1).compare(u"DELETE", Qt::CaseInsensitive) == 0;
    return semEsquemaNemGrupo(c.procedimento).startsWith(QStringLiteral("SPD"), Qt::CaseInsensitive);
}

QString tabelaDoSql(const QString &sql)
{
    // "DELETE\s+FROM" comes before a bare "DELETE", so that FROM is not taken as the table. For
    // `DELETE FROM "main"."vltAtividade"` the name captured is `"main"."vltAtividade"`.
    // semEsquemaNemGrupo cuts it after the last dot to `"vltAtividade"`, and removing the quotes
    // gives vltAtividade.
    static const QRegularExpression escrita(
        QStringLiteral(R"(^\s*(?:INSERT\s+(?:OR\s+\w+\s+)?INTO|UPDATE|DELETE\s+FROM|DELETE)\s+((?:[\w\[\]"]+\.)*[\w\[\]"]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = escrita.match(sql);
    return m.hasMatch() ? semEsquemaNemGrupo(m.captured(1)).remove(u'"') : QString();
}

QString tabelaDoContexto(const TRecusa::Contexto &c)
{
    const QString doSql = tabelaDoSql(c.sql);
    // The statement's table wins over the procedure's.
    return doSql.isEmpty() ? TRecusa::TabelaDoProcedimento(c.procedimento) : doSql;
}

// The embedded engine: "<RULE> constraint failed[: table.column, ...]".
bool leEmbutido(const QString &texto, TRecusa::Tipo &tipo, QString &tabela)
{
    // The rule words are matched case-sensitively, and any other word before " constraint failed"
    // gives Outra. Only the table before the first dot is taken: "UNIQUE constraint failed:
    // vltAtividade.nmAtividade" gives Duplicado and vltAtividade.
    static const QRegularExpression regra(
        QStringLiteral(R"(\b(UNIQUE|PRIMARY KEY|NOT NULL|CHECK|FOREIGN KEY|\w+) constraint failed(?::\s*(\w+)\.)?)"));
    const auto m = regra.match(texto);
    if (!m.hasMatch())
        return false;
    const QString r = m.captured(1);
    tipo = r == u"UNIQUE" || r == u"PRIMARY KEY" ? TRecusa::Tipo::Duplicado
        : r == u"NOT NULL"                        ? TRecusa::Tipo::Obrigatorio
        : r == u"CHECK"                           ? TRecusa::Tipo::Invalido
        : r == u"FOREIGN KEY"                     ? TRecusa::Tipo::Ausente // told apart by the caller
                                                  : TRecusa::Tipo::Outra;
    tabela = m.captured(2);
    return true;
}

// SQL Server, by error number or by its text (English or Portuguese; the
// rule's keywords stay in English in both): 2627/2601 duplicate key, 515
// NULL into a column that takes none, 547 a conflict with a REFERENCE (rows
// use the record being deleted), FOREIGN KEY (the record referred to is
// missing) or CHECK constraint.
bool leServidor(const QString &texto, const QString &codigoNativo, TRecusa::Tipo &tipo, QString &tabela)
{
    // Every number in the native code is collected, so a code such as "547 3621" is tested for
    // each of its numbers.
    QList<int> codigos;
    static const QRegularExpression numero(QStringLiteral(R"(\d+)"));
    for (const auto &m : numero.globalMatch(codigoNativo))
        codigos << m.captured().toInt();
    auto tem = [&](int c) { return codigos.contains(c); };
    // Each pattern is matched case-insensitively against the whole message.
    auto diz = [&](const char *padrao) {
        return QRegularExpression(QString::fromLatin1(padrao), QRegularExpression::CaseInsensitiveOption)
            .match(texto)
            .hasMatch();
    };

    const bool conflito = tem(547) || diz(R"(conflicted with the|conflitou com a)");
    // The order decides. Duplicate and NULL come before the 547 cases, and REFERENCE before
    // FOREIGN KEY, so a text holding both words is EmUso. A text with neither a known number nor
    // the "conflicted" wording returns false and is not read further.
    if (tem(2627) || tem(2601) || diz(R"(duplicate key|chave duplicada)"))
        tipo = TRecusa::Tipo::Duplicado;
    else if (tem(515) || diz(R"(value NULL into column|valor NULL na coluna)"))
        tipo = TRecusa::Tipo::Obrigatorio;
    else if (conflito && diz(R"(\bREFERENCE\b)"))
        tipo = TRecusa::Tipo::EmUso;
    else if (conflito && diz(R"(\bFOREIGN KEY\b)"))
        tipo = TRecusa::Tipo::Ausente;
    else if (conflito && diz(R"(\bCHECK\b)"))
        tipo = TRecusa::Tipo::Invalido;
    else if (conflito)
        tipo = TRecusa::Tipo::Outra;
    else
        return false;

    // The table is the quoted name with its schema ('dbo.t', "dbo.t",
    // 'db.dbo.t'); constraint, index, column and database names carry none.
    static const QRegularExpression citado(QStringLiteral(R"(['"]([^'"]+)['"])"));
    // The first quoted name with a dot and no space is taken. In '...REFERENCE constraint
    // "FK_x"... database "db", table "dbo.vltAtividade"...', "FK_x" and "db" are skipped and the
    // table is vltAtividade.
    for (const auto &m : citado.globalMatch(texto)) {
        const QString nome = m.captured(1);
        if (nome.contains(u'.') && !nome.contains(u' ')) {
            tabela = semEsquemaNemGrupo(nome);
            break;
        }
    }
    return true;
}

} // namespace

TRecusa TRecusa::Le(const QString &texto, const QString &codigoNativo, const Contexto &contexto)
{
    Tipo tipo = Tipo::Nenhuma;
    QString tabela;
    // The embedded form is tried first; it leaves tabela empty when its text names no table.
    if (leEmbutido(texto, tipo, tabela)) {
        // The engine does not say which side of a foreign key failed; a
        // delete is refused because other rows use the record.
        if (tipo == Tipo::Ausente)
            tipo = ehExclusao(contexto) ? Tipo::EmUso : Tipo::Ausente;
    } else if (!leServidor(texto, codigoNativo, tipo, tabela)) {
        return {};
    }
    // A table named in the error text wins over every table from the context.
    if (!tabela.isEmpty())
        return TRecusa(tipo, {tabela});
    if (tipo == Tipo::EmUso)
        return TRecusa(tipo, contexto.chaveDe);
    if (tipo == Tipo::Ausente)
        return TRecusa(tipo, contexto.chavePara);
    // For example, a Duplicado with no table in the text, raised by "INSERT INTO vltObjetivo ...",
    // is reported against vltObjetivo.
    const QString escrita = tabelaDoContexto(contexto);
    return TRecusa(tipo, escrita.isEmpty() ? QStringList() : QStringList{escrita});
}

QString TRecusa::mensagem() const
{
    // "atividades", "objetivos dos planejamentos e atividades", "a, b e c":
    // the tables the program knows, each once.
    QStringList nomes;
    // Tables the map does not know are dropped, and two tables sharing one name appear once.
    for (const QString &t : m_tabelas) {
        const QString n = NomeDoCadastro(t);
        if (!n.isEmpty() && !nomes.contains(n))
            nomes << n;
    }
    // value(-1) on an empty list gives an empty string, so the message without a name is used.
    // ["vltObjetivo","vltAtividade"] gives "objetivos e atividades", and three names give "a, b e
    // c".
    QString nome = nomes.value(nomes.size() - 1);
    if (nomes.size() > 1)
        nome = QStringList(nomes.mid(0, nomes.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" e ") + nome;
    auto com = [&nome](const char *semNome, const char *comNome) {
        return nome.isEmpty() ? QString::fromUtf8(semNome) : QString::fromUtf8(comNome).arg(nome);
    };
    switch (m_tipo) {
    case Tipo::Nenhuma:
        return {};
    case Tipo::EmUso:
        return com("Este registro está sendo usado por outros cadastros e não pode ser excluído.",
                   "Este registro está sendo usado por %1 e não pode ser excluído.");
    case Tipo::Duplicado:
        return com("Já existe um registro com estes dados.", "Já existe um registro com estes dados em %1.");
    case Tipo::Obrigatorio:
        return com("Um campo obrigatório não foi preenchido.", "Um campo obrigatório não foi preenchido em %1.");
    case Tipo::Invalido:
        return com("Um valor informado não é aceito pelo banco de dados.", "Um valor informado não é aceito em %1.");
    case Tipo::Ausente:
        return com("Um registro escolhido foi excluído por outro usuário.",
                   "Um registro escolhido em %1 foi excluído por outro usuário.");
    // This kind never names a table.
    case Tipo::Excluido:
        return QStringLiteral("Este registro foi excluído por outro usuário.");
    case Tipo::Outra:
        return com("O banco de dados não aceitou estes dados.", "O banco de dados não aceitou estes dados em %1.");
    }
    return {};
}

QString TRecusa::TabelaDoProcedimento(const QString &procedimento)
{
    QString n = semEsquemaNemGrupo(procedimento);
    // Only names longer than three characters that begin with SPI, SPU or SPD, in any case, are
    // read; anything else gives an empty string.
    if (n.size() <= 3 || !(n.startsWith(QStringLiteral("SPI"), Qt::CaseInsensitive)
                           || n.startsWith(QStringLiteral("SPU"), Qt::CaseInsensitive)
                           || n.startsWith(QStringLiteral("SPD"), Qt::CaseInsensitive)))
        return {};
    n.remove(0, 3);
    // A specialised procedure appends "_<what>" or a version number.
    const int sub = n.indexOf(u'_');
    // The underscore is kept when the whole rest is a known table: "SPIitem_pedido" stays
    // "item_pedido", while "SPUvltAtividade_Status" becomes "vltAtividade".
    if (sub > 0 && !Cadastros().contains(n.toLower()))
        n.truncate(sub);
    // Trailing digits are dropped: "SPIvltAtividade3" becomes "vltAtividade".
    while (!n.isEmpty() && n.back().isDigit())
        n.chop(1);
    return n;
}

QString TRecusa::NomeDoCadastro(const QString &tabelaOuProcedimento)
{
    const QHash<QString, QString> &nomes = Cadastros();
    // An exact table or procedure name is looked up first, so a plain table name is found without
    // going through the procedure rules.
    const QString direto = semEsquemaNemGrupo(tabelaOuProcedimento).toLower();
    if (const auto it = nomes.constFind(direto); it != nomes.constEnd())
        return *it;
    QString tabela = TabelaDoProcedimento(tabelaOuProcedimento).toLower();
    if (tabela.isEmpty())
        return {};
    // "SPUsegUsuarioAlteracaoSenha" writes segUsuario: the longest known
    // table the name begins with.
    while (!tabela.isEmpty()) {
        if (const auto it = nomes.constFind(tabela); it != nomes.constEnd())
            return *it;
        // One character is dropped per step until a known table matches; when no prefix matches,
        // the loop ends with an empty string.
        tabela.chop(1);
    }
    return {};
}
