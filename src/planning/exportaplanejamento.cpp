/*
 * Builds the plan's .xlsx exports: one sheet of objectives (optionally with activities) filled
 * from an open query, and one sheet of points filled from rows the caller already holds. The two
 * Exporta functions wrap these: they choose the folder, show a busy overlay, fill a TPlanilha,
 * pick the file path, save, and can open the file afterwards. The small helpers in the anonymous
 * namespace give both sheets the same page setup, header format and data-cell formats.
 * PlanilhaObjetivos needs its query already open and positioned before the first row, because it
 * reads that row itself for the title block.
 */
#include "planning/exportaplanejamento.h"

#include "data/consulta.h"
#include "data/erros.h"
#include "data/geral.h"
#include "planning/consultasimpressao.h"
#include "ui/planilha.h"

#include <QDir>

namespace ExportaPlanejamento {

namespace {

const QColor Marinho(0, 0, 128), Prata(192, 192, 192);

TFormatoCelula formatoCabecalho()
{
    TFormatoCelula f;
    f.negrito = true;
    f.tamanhoFonte = 11;
    f.bordas = true;
    return f;
}

TFormatoCelula formatoDado(bool cinza, bool comoTexto)
{
    TFormatoCelula f;
    f.tamanhoFonte = 10;
    f.bordas = true;
    f.texto = comoTexto;
    if (cinza)
        f.corFundo = Prata;
    return f;
}

void preparaAba(TPlanilha &p, const QString &nome)
{
    p.novaAba(nome);
    p.definePapel(9); // A4
    p.defineFonte(QStringLiteral("Tahoma"));
    p.alinhaAEsquerda();
}

QString dataTexto(const QVariant &v)
{
    const QDateTime d = v.toDateTime();
    // A null value or one that does not convert to a valid date gives an empty cell text;
    // otherwise only the day, month and year are kept.
    return v.isNull() || !d.isValid() ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

int PlanilhaObjetivos(TPlanilha &p, TConsulta &q, bool comAtividades, QString *nmPlanejamento)
{
    preparaAba(p, QStringLiteral("Planejamento"));
    const QSqlRecord r = q.registro();
    // Field positions are looked up by name once, so the row loop below reads by index. These six
    // fill only the title block and the grey flag, not the data columns.
    const int cNome = r.indexOf(QStringLiteral("nmPlanejamento")), cIni = r.indexOf(QStringLiteral("DtInicioP")),
              cFim = r.indexOf(QStringLiteral("DtFimP")), cReg = r.indexOf(QStringLiteral("nmRegional")),
              cEmp = r.indexOf(QStringLiteral("nmRazaoSocial")), cInativo = r.indexOf(QStringLiteral("flInativo"));
    struct Coluna {
        const char *campo;
        bool texto;
        bool data;
    };
    // Each Coluna names a query field. `texto` picks the text-cell format and `data` sends the
    // value through dataTexto. colunas and titulos must keep the same length and order, since
    // header k is written above column k: 3 entries without activities, 3 + 8 = 11 with them.
    QList<Coluna> colunas{{"cdObjetivo", true, false}, {"nmDepartamento", false, false}, {"nmObjetivo", false, false}};
    QStringList titulos{QStringLiteral("CÓD."), QStringLiteral("NOME DO DEPARTAMENTO"),
                        QStringLiteral("OBJ. DEPARTAMENTAL")};
    if (comAtividades) {
        colunas += {{"cdAtividade", true, false},   {"nmAtividade", false, false},  {"nmUsuario", false, false},
                    {"DtInicioA", true, true},      {"DtFimA", true, true},         {"DtInicioRealA", true, true},
                    {"DtFimRealA", true, true},     {"nmStatusAtividade", false, false}};
        titulos << QStringLiteral("CÓD. ATIVIDADE") << QStringLiteral("ATIVIDADE") << QStringLiteral("RESPONSÁVEL")
                << QStringLiteral("DT. INÍCIO PREVISTA") << QStringLiteral("DT. FIM PREVISTA")
                << QStringLiteral("DT. INÍCIO REAL") << QStringLiteral("DT. FIM REAL")
                << QStringLiteral("STATUS DA ATIVIDADE");
    }
    // indices runs parallel to colunas, so indices[k] is the record position of colunas[k].campo.
    QList<int> indices;
    for (const Coluna &c : std::as_const(colunas))
        indices << r.indexOf(QString::fromLatin1(c.campo));

    // The title block, from the first row (the plan's row is always there).
    if (!q.proximo())
        throw ErroVelto(QStringLiteral("O planejamento não foi encontrado. Ele pode ter sido excluído por outro "
                                       "usuário."));
    // The plan's name is read from the first row, the only one the title block uses.
    if (nmPlanejamento)
        *nmPlanejamento = q.valor(cNome).toString();
    TFormatoCelula titulo;
    titulo.tamanhoFonte = 14;
    titulo.negrito = true;
    titulo.corFonte = Marinho;
    TFormatoCelula linhaTitulo;
    linhaTitulo.tamanhoFonte = 10;
    linhaTitulo.corFonte = Marinho;
    TFormatoCelula legenda;
    legenda.tamanhoFonte = 8;
    p.mescla(1, 1, 1, 3, QStringLiteral("Planejamento: ") + q.valor(cNome).toString().trimmed(), titulo);
    p.mescla(2, 1, 2, 3,
             QStringLiteral("Período de ") + dataTexto(q.valor(cIni)) + QStringLiteral(" até ")
                 + dataTexto(q.valor(cFim)),
             linhaTitulo);
    p.mescla(3, 1, 3, 3, QStringLiteral("Regional: ") + q.valor(cReg).toString().trimmed(), linhaTitulo);
    p.mescla(4, 1, 4, 3, QStringLiteral("Empresa: ") + q.valor(cEmp).toString().trimmed(), linhaTitulo);
    p.mescla(5, 1, 5, 3, QStringLiteral("Objetivos Desativados aparecem com destaque em cinza"), legenda);

    const TFormatoCelula cabecalho = formatoCabecalho();
    // The header goes on row 7, which leaves row 6 blank under the five merged title rows.
    for (int k = 0; k < titulos.size(); ++k)
        p.texto(7, k + 1, titulos.at(k), cabecalho);

    // Indexed as formatos[cinza][c.texto], the bools acting as 0/1. For example, an inactive
    // objective's code cell uses formatos[1][1], a grey text cell, and an active objective's name
    // uses formatos[0][0].
    const TFormatoCelula formatos[2][2] = {{formatoDado(false, false), formatoDado(false, true)},
                                           {formatoDado(true, false), formatoDado(true, true)}};
    int linha = 8;
    // A do-while is needed because the proximo() call above has already moved onto the first row.
    // A plain while loop would skip that row.
    do {
        const bool cinza = q.valor(cInativo).toBool();
        for (int k = 0; k < colunas.size(); ++k) {
            const Coluna &c = colunas.at(k);
            const QVariant v = q.valor(indices.at(k));
            p.texto(linha, k + 1, c.data ? dataTexto(v) : v.toString().trimmed(), formatos[cinza][c.texto]);
        }
        ++linha;
    } while (q.proximo());
    p.ajustaColunas();
    // linha started at 8 and rose once per row, so 3 query rows leave it at 11 and return 3. The
    // throw above means the result is at least 1.
    return linha - 8;
}

void PlanilhaPontos(TPlanilha &p, const QString &nmPlanejamento, const QList<LinhaPonto> &linhas)
{
    preparaAba(p, QStringLiteral("Pontos"));
    TFormatoCelula titulo;
    titulo.tamanhoFonte = 14;
    titulo.negrito = true;
    titulo.corFonte = Marinho;
    p.texto(1, 1, QStringLiteral("Planejamento: ") + nmPlanejamento.trimmed(), titulo);
    const TFormatoCelula cabecalho = formatoCabecalho();
    p.texto(3, 1, QStringLiteral("PONTO PLANEJAMENTO."), cabecalho);
    p.texto(3, 2, QStringLiteral("TIPO PLANEJAMENTO"), cabecalho);
    p.texto(3, 3, QStringLiteral("OBJETIVO"), cabecalho);
    const TFormatoCelula dado = formatoDado(false, false);
    int linha = 4;
    // QStringList::value gives an empty string for a missing index, so a row with fewer than three
    // entries leaves blank cells instead of failing.
    for (const LinhaPonto &l : linhas) {
        for (int k = 0; k < 3; ++k) {
            QString v = l.value(k);
            // The "--" marks are removed only from the first column, the point's statement.
            if (k == 0)
                v.remove(QStringLiteral("--"));
            p.texto(linha, k + 1, v, dado);
        }
        ++linha;
    }
    p.ajustaColunas();
}

QString NomeArquivo(const QString &nmPlanejamento, const QString &conteudo)
{
    // For a plan named "Vendas" and conteudo "Pontos" this yields the cleaned name followed by " -
    // Pontos". The extension is added by the caller.
    return NomeArquivoSeguro(nmPlanejamento.trimmed(), QStringLiteral("Planejamento")) + QStringLiteral(" - ")
        + conteudo;
}

QString ExportaObjetivos(int idPlanejamento, bool comAtividades, const QString &pasta, bool abrir)
{
    // An empty `pasta` falls back to PastaExportacao(). If that is also empty, nothing is queried
    // or written.
    const QString destino = pasta.isEmpty() ? PastaExportacao() : pasta;
    if (destino.isEmpty())
        return {};
    QString arquivo;
    {
        TAguarde aguarde(QStringLiteral("Gerando Documento...\nAguarde..."));
        TConsulta q;
        ConsultasImpressao::MontaObjetivos(q, idPlanejamento, comAtividades);
        q.abre();
        TPlanilha p;
        QString nome;
        // If the plan has no row, the ErroVelto thrown here leaves the function before fecha()
        // runs and before any file is written.
        PlanilhaObjetivos(p, q, comAtividades, &nome);
        q.fecha();
        // The path can only be built after the sheet is filled, because the plan's name comes from
        // the query's first row.
        arquivo = CaminhoLivre(destino,
                               NomeArquivo(nome, comAtividades ? QStringLiteral("Objetivos e Atividades")
                                                               : QStringLiteral("Objetivos")),
                               QStringLiteral(".xlsx"));
        p.salva(arquivo);
    }
    if (abrir)
        AbreNoProgramaPadrao(arquivo);
    return arquivo;
}

QString ExportaPontos(const QString &nmPlanejamento, const QList<LinhaPonto> &linhas, const QString &pasta, bool abrir)
{
    // Same folder rule as ExportaObjetivos. No query runs here, since the rows come in already
    // built.
    const QString destino = pasta.isEmpty() ? PastaExportacao() : pasta;
    if (destino.isEmpty())
        return {};
    QString arquivo;
    {
        TAguarde aguarde(QStringLiteral("Gerando Documento...\nAguarde..."));
        TPlanilha p;
        PlanilhaPontos(p, nmPlanejamento, linhas);
        arquivo = CaminhoLivre(destino,
                               NomeArquivo(nmPlanejamento, QStringLiteral("Pontos")), QStringLiteral(".xlsx"));
        p.salva(arquivo);
    }
    if (abrir)
        AbreNoProgramaPadrao(arquivo);
    return arquivo;
}

} // namespace ExportaPlanejamento
