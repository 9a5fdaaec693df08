// The pure rules of the tags screens: what the management list shows for a search text, the delete
// question with its counts text in both languages, and the extra sidebar entry.

import i18next, { type TFunction } from 'i18next';
import { beforeAll, describe, expect, it } from 'vitest';
import { translationResources } from '../../locales';
import { canCreateTag, deleteQuestion, sidebarEntryActive, sidebarExtraId, tagsManagementView, usageCountsText } from './index';

const TAGS = [
  { id: 'w', name: 'Work', isPinned: true },
  { id: 'h', name: 'Home', isPinned: true },
  { id: 'i', name: 'idea', isPinned: false },
  { id: 'n', name: 'Ёлка', isPinned: false },
  { id: 'r', name: 'homework', isPinned: false },
];

describe('tags management view', () => {
  it.each([
    { search: '', ids: ['w', 'h', 'i', 'n', 'r'], pinned: ['w', 'h'], exists: false, create: false },
    { search: '   ', ids: ['w', 'h', 'i', 'n', 'r'], pinned: ['w', 'h'], exists: false, create: false },
    { search: 'work', ids: ['w', 'r'], pinned: ['w'], exists: true, create: false },
    { search: '  WORK ', ids: ['w', 'r'], pinned: ['w'], exists: true, create: false },
    { search: 'hom', ids: ['h', 'r'], pinned: ['h'], exists: false, create: true },
    { search: 'ёлка', ids: ['n'], pinned: [], exists: true, create: false },
    { search: 'trip', ids: [], pinned: [], exists: false, create: true },
  ])('"$search"', ({ search, ids, pinned, exists, create }) => {
    const view = tagsManagementView(TAGS, search);
    expect(view.filtered.map((tag) => tag.id)).toEqual(ids);
    expect(view.pinnedIds).toEqual(pinned);
    expect(view.unpinned.map((tag) => tag.id)).toEqual(ids.filter((id) => !pinned.includes(id)));
    expect(view.exists).toBe(exists);
    expect(canCreateTag(view)).toBe(create);
  });
});

describe('delete question', () => {
  const texts: Record<string, TFunction> = {};
  beforeAll(async () => {
    for (const lng of ['en', 'ru']) {
      const instance = i18next.createInstance();
      await instance.init({ ...translationResources, lng });
      texts[lng] = instance.t;
    }
  });

  it.each([
    { counts: { notes: 0, tasks: 0, drawings: 0, trash: 0 }, kind: 'plain', en: '', ru: '' },
    { counts: { notes: 0, tasks: 0, drawings: 0, trash: 2 }, kind: 'trash-only', en: '', ru: '' },
    {
      counts: { notes: 1, tasks: 3, drawings: 0, trash: 1 },
      kind: 'with-counts',
      en: 'notes — 1, tasks — 3 and 1 more in the trash',
      ru: 'заметки — 1, задачи — 3 и ещё 1 в корзине',
    },
    { counts: { notes: 0, tasks: 0, drawings: 4, trash: 0 }, kind: 'with-counts', en: 'drawings — 4', ru: 'рисунки — 4' },
  ])('$kind: $en', ({ counts, kind, en, ru }) => {
    const question = deleteQuestion(counts);
    expect(question.kind).toBe(kind);
    if (question.kind === 'with-counts') {
      expect(question.showNotes).toBe(counts.notes > 0);
      expect(usageCountsText(counts, texts['en']!)).toBe(en);
      expect(usageCountsText(counts, texts['ru']!)).toBe(ru);
    }
    if (question.kind === 'trash-only') expect(question.trash).toBe(counts.trash);
  });

  it('the body names the tag and the counts', () => {
    const t = texts['en']!;
    const counts = { notes: 1, tasks: 3, drawings: 0, trash: 1 };
    expect(t('tags.deleteConfirmBodyWithCounts', { name: 'work', counts: usageCountsText(counts, t) })).toBe(
      'Tag «work» will be removed: notes — 1, tasks — 3 and 1 more in the trash. This action cannot be undone.',
    );
  });
});

describe('extra sidebar entry', () => {
  it.each([
    { name: 'an unpinned single choice', active: true, selected: ['x'], pinned: ['a'], extra: 'x' },
    { name: 'a pinned choice is no extra', active: true, selected: ['a'], pinned: ['a'], extra: null },
    { name: 'no extra while the scope is off', active: false, selected: ['x'], pinned: [], extra: null },
    { name: 'two choices', active: true, selected: ['x', 'y'], pinned: [], extra: null },
    { name: 'nothing chosen', active: true, selected: [], pinned: [], extra: null },
  ])('$name', ({ active, selected, pinned, extra }) => {
    expect(sidebarExtraId(active, selected, pinned)).toBe(extra);
  });

  it.each([
    { active: true, selected: ['a'], id: 'a', want: true },
    { active: false, selected: ['a'], id: 'a', want: false },
    { active: true, selected: ['b'], id: 'a', want: false },
  ])('entry $id highlighted: $want', ({ active, selected, id, want }) => {
    expect(sidebarEntryActive(active, selected, id)).toBe(want);
  });
});
