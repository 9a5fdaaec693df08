import { useTranslation } from 'react-i18next';
import type { SizePreset } from '../../domain/drawings/annotations';
import { sizeStylePatch } from '../../domain/drawing-zoom';
import { drawingPanelClasses, ToolbarToggleButton } from '../annotation';
import type { DrawingEditProps, DrawingToolbarProps } from './DrawingToolbarProps';
import { SizeGroup } from './SizeGroup';
import { StripButton } from './StripButton';
import { StripRows } from './StripRows';
import { StyleToggles } from './StyleToggles';
import { SwatchGroup } from './SwatchGroup';
import { ToolGroup } from './ToolGroup';
import { ZoomMenu } from './ZoomMenu';
import { STRIP_GLYPHS } from './stripGlyphs';
import type { DrawingView } from './useDrawingView';
import './drawingToolbar.css';

const Separator = () => <span className="kelpa-drawing-stripSep" />;

/**
 * The drawing panel's strip and, while editing, the rows of edit groups that do not fit beside it.
 * In fullscreen both float at the bottom of the window as islands of their own width.
 */
export function DrawingToolbar({ view, ...props }: DrawingToolbarProps & { readonly view: DrawingView }) {
  const { t } = useTranslation();
  const { editing, tooShort, tooShortIconOnly, stripLayout } = view;
  const { trashed, dirty, fullscreen, windowAction } = props;
  const shownWidth = view.canvasRect?.width ?? 0;
  const edit: DrawingEditProps = {
    ...props,
    onSizePreset: (preset: SizePreset) => {
      props.onSizePreset(preset);
      props.onStylePatch(sizeStylePatch(preset, props.textMode, view.drawing.width, shownWidth));
    },
  };
  const saveIconOnly = tooShort ? tooShortIconOnly : stripLayout.shrinkLabels;
  const rowsShown = editing && stripLayout.rows.length > 0;

  return (
    <div className="kelpa-drawing-stripStack" data-fullscreen={fullscreen ? 'true' : undefined}>
      <div
        ref={view.stripRef}
        className={`kelpa-drawing-strip ${drawingPanelClasses.panelStrip}`}
        data-editing={editing ? 'true' : undefined}
        data-drawing-strip=""
      >
        {tooShort && !trashed && (
          <>
            <StripButton
              label={t('drawingPanel.editFullscreen')}
              icon={STRIP_GLYPHS.editFullscreen}
              iconOnly={tooShortIconOnly}
              onClick={props.onToggleFullscreen}
              action="edit-fullscreen"
            />
            {windowAction !== null && (
              <StripButton
                label={windowAction.label}
                icon={windowAction.icon}
                iconOnly={tooShortIconOnly}
                onClick={windowAction.onClick}
                action="window"
              />
            )}
          </>
        )}
        {editing && (
          <>
            <span data-drawing-action="undo">
              <ToolbarToggleButton
                icon={STRIP_GLYPHS.undo}
                label={t('drawingEditor.undo')}
                pressed={false}
                disabled={!props.canUndo}
                onClick={props.onUndo}
              />
            </span>
            <span data-drawing-action="redo">
              <ToolbarToggleButton
                icon={STRIP_GLYPHS.redo}
                label={t('drawingEditor.redo')}
                pressed={false}
                disabled={!props.canRedo}
                onClick={props.onRedo}
              />
            </span>
          </>
        )}
        {editing && stripLayout.groupsInline && (
          <>
            <Separator />
            <ToolGroup tool={props.tool} onToolChange={props.onToolChange} />
            <SwatchGroup currentStyle={props.currentStyle} inkToken={props.inkToken} onStylePatch={props.onStylePatch} />
            <SizeGroup sizePreset={props.sizePreset} textMode={props.textMode} onSizePreset={edit.onSizePreset} />
            <StyleToggles {...edit} />
            <Separator />
          </>
        )}
        <span className="kelpa-drawing-stripPush" />
        <ZoomMenu zoom={view.zoom} />
        {!trashed && !tooShort && (
          <span data-drawing-action="fullscreen">
            <ToolbarToggleButton
              icon={fullscreen ? STRIP_GLYPHS.fullscreenExit : STRIP_GLYPHS.fullscreen}
              label={t(fullscreen ? 'drawingPanel.fullscreenExit' : 'drawingPanel.fullscreenEnter')}
              pressed={false}
              onClick={props.onToggleFullscreen}
            />
          </span>
        )}
        <span data-drawing-action="copy">
          <ToolbarToggleButton icon={STRIP_GLYPHS.copy} label={t('drawingEditor.copy')} pressed={false} onClick={props.onCopy} />
        </span>
        {!trashed && (editing || dirty) && (
          <StripButton
            label={t('drawingEditor.save')}
            icon={STRIP_GLYPHS.save}
            iconOnly={saveIconOnly}
            filled
            disabled={!dirty}
            onClick={props.onSave}
            action="save"
          />
        )}
      </div>
      {rowsShown && <StripRows layout={stripLayout} props={edit} />}
    </div>
  );
}
