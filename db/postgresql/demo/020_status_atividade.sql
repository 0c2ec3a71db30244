-- Demo activity statuses (key 10, "Concluída", comes with the schema).
INSERT INTO vltStatusAtividade (idStatusAtividade, nmStatusAtividade, flAtividadeInicio, flAtividadeFim) VALUES
    (1, 'Não Iniciada', 1, 0),
    (2, 'Em Andamento', 0, 0),
    (3, 'Atrasada', 0, 0),
    (4, 'Paralisada', 0, 0),
    (5, 'Cancelada', 0, 1);

SELECT AjustaIdentidades();
