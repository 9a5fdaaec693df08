import { Menu } from '@mantine/core';
import type { EditorView } from '@codemirror/view';
import { useTranslation } from 'react-i18next';
import { Icon } from '../../../platform/theme';
import { RowContextMenu } from '../../menus';
import { applyEditorCommand } from './applyEditorCommand';
import type { ContextMenuLinks } from './contextMenuLinks';

export interface EditorContextMenuProps {
  /** The pointer position in the viewport. */
  readonly x: number;
  readonly y: number;
  /** The document offset under the pointer, or null. */
  readonly pos: number | null;
  readonly view: EditorView;
  readonly links: ContextMenuLinks | null;
  readonly readOnly: boolean;
  readonly onClose: () => void;
}

const INSERTS = [
  { command: 'insertHorizontalRule', label: 'editorInsert.horizontalRule', icon: 0xf108 },
  { command: 'insertTable', label: 'editorInsert.table', icon: 0xe265 },
  { command: 'insertCode', label: 'editorInsert.code', icon: 0xe86f },
  { command: 'insertCallout', label: 'editorInsert.callout', icon: 0xe88e },
] as const;

/**
 * The editor's context menu: the link section for a link under the pointer, clipboard entries,
 * select all, the stale-link repair and, in a writable editor, the block inserts.
 */
export function EditorContextMenu({ x, y, pos, view, links, readOnly, onClose }: EditorContextMenuProps) {
  const { t } = useTranslation();
  const linkItems = pos === null ? null : (links?.linkItemsAt(pos) ?? null);
  const repair = pos === null || readOnly ? null : (links?.staleRepairAt(pos) ?? null);
  const empty = view.state.selection.main.empty;

  const clipboard = (command: 'cut' | 'copy' | 'paste') => () => {
    view.focus();
    document.execCommand(command);
  };
  const selectAll = () => {
    view.focus();
    view.dispatch({ selection: { anchor: 0, head: view.state.doc.length }, userEvent: 'select' });
  };
  const insert = (command: string) => () => {
    view.focus();
    applyEditorCommand(view, command);
  };

  return (
    <RowContextMenu x={x} y={y} onClose={onClose}>
      <div data-editor-context-menu="">
        {linkItems !== null && linkItems.length > 0 && (
          <>
            {linkItems.map((item) => (
              <Menu.Item key={item.key} data-editor-menu-item={item.key} onClick={item.onSelect}>
                {item.label}
              </Menu.Item>
            ))}
            <Menu.Divider />
          </>
        )}
        {!readOnly && (
          <Menu.Item data-editor-menu-item="cut" disabled={empty} onClick={clipboard('cut')}>
            {t('actions.cut')}
          </Menu.Item>
        )}
        <Menu.Item data-editor-menu-item="copy" disabled={empty} onClick={clipboard('copy')}>
          {t('actions.copy')}
        </Menu.Item>
        {!readOnly && (
          <Menu.Item data-editor-menu-item="paste" onClick={clipboard('paste')}>
            {t('actions.paste')}
          </Menu.Item>
        )}
        <Menu.Item data-editor-menu-item="selectAll" onClick={selectAll}>
          {t('actions.selectAll')}
        </Menu.Item>
        {repair !== null && (
          <>
            <Menu.Divider />
            <Menu.Item data-editor-menu-item="linkTextUpdate" onClick={repair}>
              {t('editor.linkTextUpdate')}
            </Menu.Item>
          </>
        )}
        {!readOnly && (
          <>
            <Menu.Divider />
            {INSERTS.map((item) => (
              <Menu.Item
                key={item.command}
                data-editor-menu-item={item.command}
                leftSection={<Icon codePoint={item.icon} />}
                onClick={insert(item.command)}
              >
                {t(item.label)}
              </Menu.Item>
            ))}
          </>
        )}
      </div>
    </RowContextMenu>
  );
}
