-- Rows every database needs, with or without the demo data: the program's
-- operation codes and the password rules the password window reads. ON CONFLICT DO
-- NOTHING (and the name check of the parameters): a database that already holds them
-- keeps its own rows.
-- Also the mark of a user whose first password is still to be chosen (the
-- administrator of a database created without demo data).

INSERT INTO SegOperacao (idOperacao, cdOperacao, dsOperacao) VALUES
    (1, '114000001', 'Cadastro de Ponto SWOT'),
    (2, '114000002', 'Cadastro de SWOT'),
    (3, '114000003', 'Cadastro de Objetivos'),
    (4, '114000004', 'Cadastro de BrainStorm'),
    (5, '114000005', 'Cadastro de Pontos BrainStorm'),
    (6, '114000006', 'Cadastro de Status de Atividade'),
    (7, '114000007', 'Cadastro de Indicadores'),
    (8, '114000008', 'Cadastro de Comandos de Indicadores'),
    (9, '114000009', 'Cadastro de Atividade'),
    (10, '114000010', 'Cadastro de Planejamento'),
    (11, '114000011', 'Escolher o Planejamento no Editor de Pontos'),
    (12, '103027001', 'Objetivo - Alterar Validação'),
    (13, '103027002', 'Planejamento - Visualizar Todos'),
    (14, '103027003', 'Planejamento - Visualizar Todos do Departamento'),
    (15, '103027004', 'Planejamento - Visualizar Selecionados'),
    (16, '103027005', 'Planejamento - Alterar'),
    (17, '103027006', 'Planejamento - Alterar Todos'),
    (18, '103027007', 'Planejamento - Alterar Somente os Cadastrados'),
    (19, '103027008', 'Planejamento - Incluir'),
    (20, '103027009', 'Planejamento - Excluir'),
    (21, '103027010', 'Planejamento - Reservada'),
    (22, '103027011', 'Planejamento - Excluir Todos'),
    (23, '103027012', 'Planejamento - Adicionar Ponto'),
    (24, '103027013', 'Planejamento - Alterar Todos os Pontos'),
    (25, '103027014', 'Planejamento - Alterar Pontos Cadastrados'),
    (26, '103027015', 'Planejamento - Remover Ponto'),
    (27, '103027016', 'Planejamento - Alterar Ponto'),
    (28, '103027017', 'Objetivo - Incluir'),
    (29, '103027018', 'Objetivo - Alterar'),
    (30, '103027019', 'Objetivo - Excluir'),
    (31, '103027020', 'Atividade - Incluir'),
    (32, '103027021', 'Atividade - Alterar'),
    (33, '103027022', 'Atividade - Excluir'),
    (34, '103027023', 'Atividade - Alterar Datas'),
    (35, '103027024', 'Planejamento - Duplicar Ponto'),
    (36, '105012101', 'Sprint - Incluir'),
    (37, '105012102', 'Sprint - Alterar'),
    (38, '105012103', 'Sprint - Excluir'),
    (39, '105012104', 'Sprint - Adicionar Protocolo'),
    (40, '105012105', 'Sprint - Remover Protocolo'),
    (41, '105012106', 'Sprint - Importar do Anterior'),
    (42, '105012107', 'Sprint - Alterar Responsável e Prioridade'),
    (43, '109000162', 'Solicitar Tempo Extra')
ON CONFLICT DO NOTHING;

-- Password rules (read by name): at least 6 characters of two kinds ("MÉDIO").
INSERT INTO cntParametro (idParametro, nmParametro, vlInteger)
SELECT 9301, 'SENHA - Nivel de Complexidade', 2
WHERE NOT EXISTS (SELECT 1 FROM cntParametro WHERE nmParametro = 'SENHA - Nivel de Complexidade')
ON CONFLICT DO NOTHING;
INSERT INTO cntParametro (idParametro, nmParametro, vlInteger)
SELECT 9302, 'SENHA - Tamanho Minimo', 6
WHERE NOT EXISTS (SELECT 1 FROM cntParametro WHERE nmParametro = 'SENHA - Tamanho Minimo')
ON CONFLICT DO NOTHING;

-- Users whose first password is still to be chosen. The program asks for it
-- before the first login; storing any password removes the mark.
CREATE TABLE velSenhaInicial (
    idPessoa    integer PRIMARY KEY REFERENCES segUsuario(idPessoa) ON DELETE CASCADE
);

CREATE FUNCTION trSenhaInicialDefinida() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM velSenhaInicial WHERE idPessoa = NEW.idPessoa;
    RETURN NULL;
END $$;
CREATE TRIGGER trSenhaInicialDefinida AFTER UPDATE OF dsSenha ON segUsuario
FOR EACH ROW WHEN (NEW.dsSenha IS NOT NULL) EXECUTE FUNCTION trSenhaInicialDefinida();

SELECT AjustaIdentidades();
