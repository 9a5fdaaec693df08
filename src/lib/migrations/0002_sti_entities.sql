PRAGMA defer_foreign_keys = ON;
CREATE TABLE entities (
  id TEXT PRIMARY KEY,
  kind TEXT NOT NULL,
  title TEXT,
  body TEXT NOT NULL DEFAULT '',
  content_type TEXT NOT NULL DEFAULT 'text',
  color TEXT NOT NULL DEFAULT 'default',
  parent_id TEXT,
  is_pinned INTEGER NOT NULL DEFAULT 0,
  is_archived INTEGER NOT NULL DEFAULT 0,
  archived_at INTEGER,
  t_is_done INTEGER,
  done_at INTEGER,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  position INTEGER NOT NULL DEFAULT 0,
  is_conflict_copy INTEGER NOT NULL DEFAULT 0,
  conflict_of_id TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  ext TEXT NOT NULL DEFAULT '{}',
  d_is_screenshot INTEGER,
  d_backdrop_path TEXT,
  d_background TEXT,
  d_width INTEGER,
  d_height INTEGER,
  d_scale_json TEXT,
  d_origin TEXT,
  FOREIGN KEY (parent_id) REFERENCES entities (id) ON DELETE SET NULL,
  FOREIGN KEY (conflict_of_id) REFERENCES entities (id),
  CONSTRAINT entities_kind_known CHECK (kind IN ('note', 'task', 'drawing')),
  CONSTRAINT entities_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL)),
  CONSTRAINT entities_archived_stamp CHECK (archived_at IS NULL OR is_archived = 1),
  CONSTRAINT entities_done_stamp CHECK (done_at IS NULL OR t_is_done = 1),
  CONSTRAINT entities_pinned_not_archived CHECK (NOT (is_pinned = 1 AND is_archived = 1)),
  CONSTRAINT entities_note_has_no_parent CHECK (kind <> 'note' OR parent_id IS NULL),
  CONSTRAINT entities_task_flag CHECK ((kind = 'task') = (t_is_done IS NOT NULL)),
  CONSTRAINT entities_drawing_fields_absent CHECK (kind = 'drawing' OR (d_is_screenshot IS NULL AND d_backdrop_path IS NULL AND d_background IS NULL AND d_width IS NULL AND d_height IS NULL AND d_scale_json IS NULL AND d_origin IS NULL)),
  CONSTRAINT entities_drawing_fields_present CHECK (kind <> 'drawing' OR (d_is_screenshot IS NOT NULL AND d_background IS NOT NULL AND d_width IS NOT NULL AND d_height IS NOT NULL AND d_origin IS NOT NULL)),
  CONSTRAINT entities_ext_json CHECK (json_valid(ext))
);
CREATE TEMP TABLE _sti_before AS SELECT
  (SELECT COUNT(*) FROM note_links) AS note_links,
  (SELECT COUNT(*) FROM drawing_annotations) AS drawing_annotations,
  (SELECT COUNT(*) FROM drawing_annotations_fts) AS drawing_annotations_fts,
  (SELECT COUNT(*) FROM notes_fts) AS notes_fts,
  (SELECT COUNT(*) FROM tasks_fts) AS tasks_fts,
  (SELECT value FROM meta WHERE key = 'local_seq_counter') AS local_seq_counter;
CREATE INDEX idx_entities_kind_archived_updated ON entities (kind, is_archived, updated_at DESC, id DESC) WHERE is_deleted = 0 AND is_conflict_copy = 0;
CREATE INDEX idx_entities_trash ON entities (kind, deleted_at DESC) WHERE is_deleted = 1;
CREATE INDEX idx_entities_pinned_position ON entities (kind, position) WHERE is_pinned = 1 AND is_deleted = 0;
CREATE INDEX idx_entities_parent ON entities (parent_id, kind) WHERE is_deleted = 0;
CREATE INDEX idx_entities_color ON entities (color, kind) WHERE is_deleted = 0;
CREATE INDEX idx_entities_note_title ON entities (title, updated_at DESC, id DESC) WHERE kind = 'note' AND is_deleted = 0;
CREATE INDEX idx_entities_task_done ON entities (t_is_done) WHERE kind = 'task' AND is_deleted = 0;
CREATE TEMP TABLE _sti_preflight (
  pinned_archived_notes INTEGER NOT NULL,
  pinned_archived_drawings INTEGER NOT NULL,
  ext_json INTEGER NOT NULL CONSTRAINT p1_source_ext_is_valid_json CHECK (ext_json = 1)
);
INSERT INTO _sti_preflight (pinned_archived_notes, pinned_archived_drawings, ext_json) SELECT
  (SELECT COUNT(*) FROM notes WHERE is_pinned = 1 AND is_archived = 1),
  (SELECT COUNT(*) FROM drawings WHERE is_pinned = 1 AND is_archived = 1),
  CASE WHEN EXISTS (SELECT 1 FROM notes WHERE json_valid(ext) = 0)
         OR EXISTS (SELECT 1 FROM tasks WHERE json_valid(ext) = 0)
         OR EXISTS (SELECT 1 FROM drawings WHERE json_valid(ext) = 0) THEN 0 ELSE 1 END;
UPDATE notes SET is_pinned = 0 WHERE is_pinned = 1 AND is_archived = 1;
UPDATE drawings SET is_pinned = 0 WHERE is_pinned = 1 AND is_archived = 1;
INSERT OR REPLACE INTO meta (key, value) VALUES
  ('sti_v2_unpinned_archived_notes', (SELECT CAST(pinned_archived_notes AS TEXT) FROM _sti_preflight)),
  ('sti_v2_unpinned_archived_drawings', (SELECT CAST(pinned_archived_drawings AS TEXT) FROM _sti_preflight));
INSERT INTO entities (id, kind, title, body, content_type, color, parent_id, is_pinned, is_archived, archived_at, t_is_done, done_at, is_deleted, deleted_at, position, is_conflict_copy, conflict_of_id, created_at, updated_at, device_id, local_seq, ext, d_is_screenshot, d_backdrop_path, d_background, d_width, d_height, d_scale_json, d_origin)
SELECT id, 'note', title, content, content_type, color, NULL, is_pinned, is_archived, NULL, NULL, NULL, is_deleted, deleted_at, position, is_conflict_copy, conflict_of_note_id, created_at, updated_at, device_id, local_seq, ext, NULL, NULL, NULL, NULL, NULL, NULL, NULL
FROM notes ORDER BY rowid;
INSERT INTO entities (id, kind, title, body, content_type, color, parent_id, is_pinned, is_archived, archived_at, t_is_done, done_at, is_deleted, deleted_at, position, is_conflict_copy, conflict_of_id, created_at, updated_at, device_id, local_seq, ext, d_is_screenshot, d_backdrop_path, d_background, d_width, d_height, d_scale_json, d_origin)
SELECT id, 'task', NULL, text, 'text', color, note_id, is_pinned, 0, NULL, is_done, NULL, is_deleted, deleted_at, position, 0, NULL, created_at, updated_at, device_id, local_seq, ext, NULL, NULL, NULL, NULL, NULL, NULL, NULL
FROM tasks ORDER BY rowid;
INSERT INTO entities (id, kind, title, body, content_type, color, parent_id, is_pinned, is_archived, archived_at, t_is_done, done_at, is_deleted, deleted_at, position, is_conflict_copy, conflict_of_id, created_at, updated_at, device_id, local_seq, ext, d_is_screenshot, d_backdrop_path, d_background, d_width, d_height, d_scale_json, d_origin)
SELECT id, 'drawing', title, '', 'text', color, note_id, is_pinned, is_archived, NULL, NULL, NULL, is_deleted, deleted_at, position, is_conflict_copy, conflict_of_drawing_id, created_at, updated_at, device_id, local_seq, ext, is_screenshot, backdrop_path, background, width, height, scale_json, origin
FROM drawings ORDER BY rowid;
CREATE TABLE entity_tags (
  entity_id TEXT NOT NULL,
  tag_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  PRIMARY KEY (entity_id, tag_id),
  FOREIGN KEY (entity_id) REFERENCES entities (id) ON DELETE CASCADE,
  FOREIGN KEY (tag_id) REFERENCES tags (id) ON DELETE CASCADE,
  CONSTRAINT entity_tags_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE INDEX idx_entity_tags_tag_id ON entity_tags (tag_id);
INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext) SELECT note_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext FROM note_tags;
INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext) SELECT task_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext FROM task_tags;
INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext) SELECT drawing_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext FROM drawing_tags;
CREATE TABLE note_links_new (
  source_note_id TEXT NOT NULL,
  target_note_id TEXT,
  target_title_raw TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  FOREIGN KEY (source_note_id) REFERENCES entities (id) ON DELETE CASCADE,
  FOREIGN KEY (target_note_id) REFERENCES entities (id) ON DELETE CASCADE
);
INSERT INTO note_links_new (rowid, source_note_id, target_note_id, target_title_raw, created_at) SELECT rowid, source_note_id, target_note_id, target_title_raw, created_at FROM note_links;
DROP TABLE note_links;
ALTER TABLE note_links_new RENAME TO note_links;
CREATE INDEX idx_note_links_source ON note_links (source_note_id);
CREATE INDEX idx_note_links_target ON note_links (target_note_id);
CREATE INDEX idx_note_links_title_raw ON note_links (target_title_raw);
CREATE TABLE drawing_annotations_new (
  id TEXT PRIMARY KEY,
  drawing_id TEXT NOT NULL,
  type TEXT NOT NULL,
  geometry TEXT NOT NULL,
  style TEXT NOT NULL DEFAULT '{}',
  text TEXT,
  z INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  FOREIGN KEY (drawing_id) REFERENCES entities (id) ON DELETE CASCADE,
  CONSTRAINT drawing_annotations_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
INSERT INTO drawing_annotations_new (rowid, id, drawing_id, type, geometry, style, text, z, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext) SELECT rowid, id, drawing_id, type, geometry, style, text, z, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext FROM drawing_annotations;
DROP TRIGGER drawing_annotations_fts_ad;
DROP TABLE drawing_annotations;
ALTER TABLE drawing_annotations_new RENAME TO drawing_annotations;
CREATE INDEX idx_drawing_annotations_drawing ON drawing_annotations (drawing_id, z) WHERE is_deleted = 0;
CREATE TRIGGER drawing_annotations_fts_ad AFTER DELETE ON drawing_annotations BEGIN
  DELETE FROM drawing_annotations_fts WHERE rowid = old.rowid;
END;
CREATE VIRTUAL TABLE entities_note_fts USING fts5 (entity_id UNINDEXED, title, body, tokenize = 'trigram');
CREATE TRIGGER entities_note_fts_ad AFTER DELETE ON entities WHEN old.kind = 'note' BEGIN
  DELETE FROM entities_note_fts WHERE rowid = old.rowid;
END;
CREATE VIRTUAL TABLE entities_task_fts USING fts5 (entity_id UNINDEXED, body, tokenize = 'trigram');
CREATE TRIGGER entities_task_fts_ad AFTER DELETE ON entities WHEN old.kind = 'task' BEGIN
  DELETE FROM entities_task_fts WHERE rowid = old.rowid;
END;
INSERT INTO entities_note_fts (rowid, entity_id, title, body)
SELECT e.rowid, e.id, f.title, f.content FROM notes_fts f JOIN entities e ON e.kind = 'note' AND e.id = f.note_id;
INSERT INTO entities_task_fts (rowid, entity_id, body)
SELECT e.rowid, e.id, f.text FROM tasks_fts f JOIN entities e ON e.kind = 'task' AND e.id = f.task_id;
CREATE TEMP TABLE _sti_assert (
  note_rows INTEGER NOT NULL CONSTRAINT a1_note_rows_carried_over CHECK (note_rows = 1),
  task_rows INTEGER NOT NULL CONSTRAINT a1_task_rows_carried_over CHECK (task_rows = 1),
  drawing_rows INTEGER NOT NULL CONSTRAINT a1_drawing_rows_carried_over CHECK (drawing_rows = 1),
  entities_total INTEGER NOT NULL CONSTRAINT a2_entities_total_is_the_sum CHECK (entities_total = 1),
  id_sets INTEGER NOT NULL CONSTRAINT a3_id_sets_match_both_ways CHECK (id_sets = 1),
  note_sync_tail INTEGER NOT NULL CONSTRAINT a4_note_sync_tail_sums CHECK (note_sync_tail = 1),
  task_sync_tail INTEGER NOT NULL CONSTRAINT a4_task_sync_tail_sums CHECK (task_sync_tail = 1),
  drawing_sync_tail INTEGER NOT NULL CONSTRAINT a4_drawing_sync_tail_sums CHECK (drawing_sync_tail = 1),
  device_ids INTEGER NOT NULL CONSTRAINT a5_device_id_cardinality CHECK (device_ids = 1),
  tombstones INTEGER NOT NULL CONSTRAINT a6_tombstones_and_deleted_at CHECK (tombstones = 1),
  entity_tags_total INTEGER NOT NULL CONSTRAINT a7_entity_tags_is_the_sum CHECK (entity_tags_total = 1),
  parent_ids INTEGER NOT NULL CONSTRAINT a8_parent_ids_carried_over CHECK (parent_ids = 1),
  links_and_annotations INTEGER NOT NULL CONSTRAINT a9_note_links_and_annotations_kept CHECK (links_and_annotations = 1),
  entity_fts INTEGER NOT NULL CONSTRAINT a10_entity_fts_documents_and_rowids CHECK (entity_fts = 1),
  distinct_ids INTEGER NOT NULL CONSTRAINT a11_no_id_collision_between_kinds CHECK (distinct_ids = 1),
  local_seq_counter INTEGER NOT NULL CONSTRAINT a12_local_seq_counter_untouched CHECK (local_seq_counter = 1),
  annotation_fts INTEGER NOT NULL CONSTRAINT a13_annotation_fts_rowid_linkage CHECK (annotation_fts = 1)
);
INSERT INTO _sti_assert (note_rows, task_rows, drawing_rows, entities_total, id_sets, note_sync_tail, task_sync_tail, drawing_sync_tail, device_ids, tombstones, entity_tags_total, parent_ids, links_and_annotations, entity_fts, distinct_ids, local_seq_counter, annotation_fts) SELECT
  CASE WHEN (SELECT COUNT(*) FROM notes) = (SELECT COUNT(*) FROM entities WHERE kind = 'note') THEN 1 ELSE 0 END,
  CASE WHEN (SELECT COUNT(*) FROM tasks) = (SELECT COUNT(*) FROM entities WHERE kind = 'task') THEN 1 ELSE 0 END,
  CASE WHEN (SELECT COUNT(*) FROM drawings) = (SELECT COUNT(*) FROM entities WHERE kind = 'drawing') THEN 1 ELSE 0 END,
  CASE WHEN (SELECT COUNT(*) FROM entities) = (SELECT COUNT(*) FROM notes) + (SELECT COUNT(*) FROM tasks) + (SELECT COUNT(*) FROM drawings) THEN 1 ELSE 0 END,
  CASE WHEN
      NOT EXISTS (SELECT 1 FROM notes s WHERE NOT EXISTS (SELECT 1 FROM entities e WHERE e.id = s.id AND e.kind = 'note'))
      AND NOT EXISTS (SELECT 1 FROM entities e WHERE e.kind = 'note' AND NOT EXISTS (SELECT 1 FROM notes s WHERE s.id = e.id))
      AND NOT EXISTS (SELECT 1 FROM tasks s WHERE NOT EXISTS (SELECT 1 FROM entities e WHERE e.id = s.id AND e.kind = 'task'))
      AND NOT EXISTS (SELECT 1 FROM entities e WHERE e.kind = 'task' AND NOT EXISTS (SELECT 1 FROM tasks s WHERE s.id = e.id))
      AND NOT EXISTS (SELECT 1 FROM drawings s WHERE NOT EXISTS (SELECT 1 FROM entities e WHERE e.id = s.id AND e.kind = 'drawing'))
      AND NOT EXISTS (SELECT 1 FROM entities e WHERE e.kind = 'drawing' AND NOT EXISTS (SELECT 1 FROM drawings s WHERE s.id = e.id)) THEN 1 ELSE 0 END,
  CASE WHEN (SELECT COALESCE(SUM(local_seq), 0) || '/' || COALESCE(SUM(updated_at), 0) || '/' || COALESCE(SUM(created_at), 0) FROM notes) = (SELECT COALESCE(SUM(local_seq), 0) || '/' || COALESCE(SUM(updated_at), 0) || '/' || COALESCE(SUM(created_at), 0) FROM entities WHERE kind = 'note') THEN 1 ELSE 0 END,
  CASE WHEN (SELECT COALESCE(SUM(local_seq), 0) || '/' || COALESCE(SUM(updated_at), 0) || '/' || COALESCE(SUM(created_at), 0) FROM tasks) = (SELECT COALESCE(SUM(local_seq), 0) || '/' || COALESCE(SUM(updated_at), 0) || '/' || COALESCE(SUM(created_at), 0) FROM entities WHERE kind = 'task') THEN 1 ELSE 0 END,
  CASE WHEN (SELECT COALESCE(SUM(local_seq), 0) || '/' || COALESCE(SUM(updated_at), 0) || '/' || COALESCE(SUM(created_at), 0) FROM drawings) = (SELECT COALESCE(SUM(local_seq), 0) || '/' || COALESCE(SUM(updated_at), 0) || '/' || COALESCE(SUM(created_at), 0) FROM entities WHERE kind = 'drawing') THEN 1 ELSE 0 END,
  CASE WHEN
      (SELECT COUNT(DISTINCT device_id) FROM notes) = (SELECT COUNT(DISTINCT device_id) FROM entities WHERE kind = 'note')
      AND (SELECT COUNT(DISTINCT device_id) FROM tasks) = (SELECT COUNT(DISTINCT device_id) FROM entities WHERE kind = 'task')
      AND (SELECT COUNT(DISTINCT device_id) FROM drawings) = (SELECT COUNT(DISTINCT device_id) FROM entities WHERE kind = 'drawing') THEN 1 ELSE 0 END,
  CASE WHEN
      (SELECT COUNT(*) || '/' || COALESCE(SUM(deleted_at), 0) FROM notes WHERE is_deleted = 1) = (SELECT COUNT(*) || '/' || COALESCE(SUM(deleted_at), 0) FROM entities WHERE is_deleted = 1 AND kind = 'note')
      AND (SELECT COUNT(*) || '/' || COALESCE(SUM(deleted_at), 0) FROM tasks WHERE is_deleted = 1) = (SELECT COUNT(*) || '/' || COALESCE(SUM(deleted_at), 0) FROM entities WHERE is_deleted = 1 AND kind = 'task')
      AND (SELECT COUNT(*) || '/' || COALESCE(SUM(deleted_at), 0) FROM drawings WHERE is_deleted = 1) = (SELECT COUNT(*) || '/' || COALESCE(SUM(deleted_at), 0) FROM entities WHERE is_deleted = 1 AND kind = 'drawing') THEN 1 ELSE 0 END,
  CASE WHEN (SELECT COUNT(*) FROM entity_tags) = (SELECT COUNT(*) FROM note_tags) + (SELECT COUNT(*) FROM task_tags) + (SELECT COUNT(*) FROM drawing_tags) THEN 1 ELSE 0 END,
  CASE WHEN (SELECT COUNT(*) FROM entities WHERE parent_id IS NOT NULL) = (SELECT COUNT(*) FROM tasks WHERE note_id IS NOT NULL) + (SELECT COUNT(*) FROM drawings WHERE note_id IS NOT NULL) THEN 1 ELSE 0 END,
  CASE WHEN
      (SELECT COUNT(*) FROM note_links) = (SELECT note_links FROM _sti_before)
      AND (SELECT COUNT(*) FROM drawing_annotations) = (SELECT drawing_annotations FROM _sti_before) THEN 1 ELSE 0 END,
  CASE WHEN
      (SELECT COUNT(*) FROM entities_note_fts) = (SELECT notes_fts FROM _sti_before)
      AND (SELECT COUNT(*) FROM entities_task_fts) = (SELECT tasks_fts FROM _sti_before)
      AND NOT EXISTS (SELECT 1 FROM entities_note_fts f WHERE NOT EXISTS (SELECT 1 FROM entities e WHERE e.rowid = f.rowid AND e.id = f.entity_id AND e.kind = 'note'))
      AND NOT EXISTS (SELECT 1 FROM entities_task_fts f WHERE NOT EXISTS (SELECT 1 FROM entities e WHERE e.rowid = f.rowid AND e.id = f.entity_id AND e.kind = 'task')) THEN 1 ELSE 0 END,
  CASE WHEN (SELECT COUNT(*) FROM entities) = (SELECT COUNT(DISTINCT id) FROM entities) THEN 1 ELSE 0 END,
  CASE WHEN (SELECT value FROM meta WHERE key = 'local_seq_counter') IS (SELECT local_seq_counter FROM _sti_before) THEN 1 ELSE 0 END,
  CASE WHEN
      (SELECT COUNT(*) FROM drawing_annotations_fts) = (SELECT drawing_annotations_fts FROM _sti_before)
      AND NOT EXISTS (SELECT 1 FROM drawing_annotations_fts f WHERE NOT EXISTS (SELECT 1 FROM drawing_annotations a WHERE a.rowid = f.rowid AND a.id = f.annotation_id)) THEN 1 ELSE 0 END;
DROP TABLE _sti_assert;
DROP TABLE _sti_before;
DROP TABLE _sti_preflight;
DROP TRIGGER notes_fts_ad;
DROP TRIGGER tasks_fts_ad;
DROP TABLE note_tags;
DROP TABLE task_tags;
DROP TABLE drawing_tags;
DROP TABLE tasks;
DROP TABLE drawings;
DROP TABLE notes;
DROP TABLE notes_fts;
DROP TABLE tasks_fts;
