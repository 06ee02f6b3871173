#include "evaluation/grunddaten/grunddatengsdlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include "i18n/translation.h"
#include "platform/messagebox.h"
#include "platform/screenfit.h"
#include "records/strutil.h"
#include "ui_grunddatengsdlg.h"

const std::array<std::vector<int>, kBallastChoiceGroups>& CGrunddatenGSDlg::ChoiceIds() {
  static const std::array<std::vector<int>, kBallastChoiceGroups> ids = {{
      {1208, 1209, 1210, 1021},
      {1212, 1213},
      {1214, 1025},
      {1026, 1027, 1028, 1029, 1030},
  }};
  return ids;
}

CGrunddatenGSDlg::CGrunddatenGSDlg(QWidget* parent)
    : CGrundBase(kTemplateId, {kTestedByGS, kSampledByGS, kTestDateGS, kTestTimeGS, kSamplingDateGS, kSamplingTimeGS},
                 TakeoverKind::Ballast, parent) {
  Ui::GrunddatenGSDlg ui;
  ui.setupUi(this);
  // "verladung" continues the radio button's "an der Bahn-" on the next line,
  // under its first letter.
  QStyleOptionButton option;
  option.initFrom(ui.w17);
  ui.w18->setIndent(style()->subElementRect(QStyle::SE_RadioButtonContents, &option, ui.w17).left());
  // Taller than a notebook's screen: the fields scroll; the signature, the
  // data takeover, OK and Cancel stay below them.
  platform::PutBodyInScrollArea(this, ui.grid);
  WireButtons();
  for (int group = 0; group < kBallastChoiceGroups; ++group) {
    groups_[static_cast<size_t>(group)] = new QButtonGroup(this);
    const std::vector<int>& ids = ChoiceIds()[static_cast<size_t>(group)];
    for (size_t index = 0; index < ids.size(); ++index)
      if (auto* button = Item<QAbstractButton>(ids[index]))
        groups_[static_cast<size_t>(group)]->addButton(button, static_cast<int>(index));
    // The choice "andere:" replaces is the one in force when it is chosen.
    // (A choice is left only for another one, whose toggle follows the old
    // one's; CheckChoice clears the group itself.)
    connect(groups_[static_cast<size_t>(group)], &QButtonGroup::idToggled, this, [this, group](int id, bool checked) {
      const auto g = static_cast<size_t>(group);
      if (!checked) return;
      if (id == BallastChoiceCount(group) - 1 && current_[g] != id) beforeOther_[g] = current_[g];
      current_[g] = id;
      if (nothingChosenNotes_[g]) nothingChosenNotes_[g]->hide();
    });
  }
  // Typing into an "andere:" field chooses it: the typed place, loading or
  // source is what is stored as the choice and printed.
  struct Other {
    int edit, group, box, note;
  };
  for (const Other& other : {Other{kOtherPlace, kSamplingPlace, 1822, kOtherPlaceNote},
                             Other{kOtherLoading, kLoading, 1825, kOtherLoadingNote},
                             Other{kOtherSource, kSamplingSource, 1826, kOtherSourceNote}}) {
    if (auto* line = Item<QLineEdit>(other.edit))
      connect(line, &QLineEdit::textEdited, this,
              [this, group = other.group](const QString& text) { OtherTextEdited(group, text); });
    // Told under the group, not in a box: a box on the keystroke that
    // empties it would interrupt a user retyping the text.
    auto* box = Item<QGroupBox>(other.box);
    auto* grid = box ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
    if (!grid) continue;
    auto* note = new QLabel(box);  // its text is set where it is shown
    platform::SetControlId(note, other.note);
    note->setWordWrap(true);
    note->hide();
    grid->addWidget(note, grid->rowCount(), 0);
    nothingChosenNotes_[static_cast<size_t>(other.group)] = note;
  }
  // The print variant of the defect statement on the report.
  if (auto* variants = Item<QComboBox>(kPrintVariant)) {
    variants->addItem(QString::fromStdString(TranslateString(60920, "nur wenn eine Prüfung nicht bestanden ist")), 0);
    variants->addItem(QString::fromStdString(TranslateString(60921, "immer")), 1);
  }
}

CGrunddatenGSDlg::~CGrunddatenGSDlg() = default;

bool CGrunddatenGSDlg::OnInitDialog() {
  CGrundBase::OnInitDialog();
  if (!m_pVersuch) return true;
  data_ = ReadBallastData(*m_pVersuch, Customers(), GetTodayText());
  SetItemText(1208, data_.newBallast ? TranslateString(5215, "im Werk") : TranslateString(5216, "an der RC-Anlage"));
  SetItemText(1209, data_.newBallast ? TranslateString(5226, "an der Bahn-") : TranslateString(5227, "Bahn-"));
  SetBasicDataTitle(5228, data_.testNumber);
  DoDataExchange(false);
  return true;
}

int CGrunddatenGSDlg::CheckedChoice(int group) const {
  return groups_[static_cast<size_t>(group)]->checkedId();
}

void CGrunddatenGSDlg::CheckChoice(int group, int index) {
  QButtonGroup* buttons = groups_[static_cast<size_t>(group)];
  if (QAbstractButton* button = buttons->button(index)) {
    button->setChecked(true);
    return;
  }
  // No choice: every button of the group cleared.
  buttons->setExclusive(false);
  for (QAbstractButton* button : buttons->buttons()) button->setChecked(false);
  buttons->setExclusive(true);
  current_[static_cast<size_t>(group)] = -1;
}

void CGrunddatenGSDlg::OtherTextEdited(int group, const QString& text) {
  const int other = BallastChoiceCount(group) - 1;
  if (!text.trimmed().isEmpty()) {
    CheckChoice(group, other);
    return;
  }
  // An emptied "andere:" is no choice: the one it replaced comes back.
  if (CheckedChoice(group) != other) return;
  const int before = beforeOther_[static_cast<size_t>(group)];
  CheckChoice(group, before);
  QLabel* note = nothingChosenNotes_[static_cast<size_t>(group)];
  if (!note || before >= 0) return;
  note->setText(QString::fromStdString(
      TranslateString(68560, "„andere:“ ist leer: hier ist jetzt nichts gewählt. Wählen Sie, was zutrifft.")));
  note->show();
}

void CGrunddatenGSDlg::DoDataExchange(bool save) {
  ExchangeCommon(data_, save);
  ExchangeText(kProtocolNumber, data_.protocolNumber, save);
  ExchangeText(kYear, data_.year, save);
  ExchangeText(kWeather, data_.weather, save);
  ExchangeText(kBlastPile, data_.blastPile, save);
  ExchangeText(kOtherPlace, data_.otherPlace, save);
  ExchangeText(kOtherLoading, data_.otherLoading, save);
  ExchangeText(kOtherSource, data_.otherSource, save);
  for (int group = 0; group < kBallastChoiceGroups; ++group) {
    if (save) data_.choices[static_cast<size_t>(group)] = CheckedChoice(group);
    else CheckChoice(group, data_.choices[static_cast<size_t>(group)]);
  }
  if (save) data_.inTrack = IsItemChecked(kInTrack);
  else CheckItem(kInTrack, data_.inTrack);
  if (auto* variants = Item<QComboBox>(kPrintVariant)) {
    if (save) data_.printVariant = variants->currentIndex() == 1 ? 1 : 0;
    else variants->setCurrentIndex(data_.printVariant == 1 ? 1 : 0);
  }
}

std::string CGrunddatenGSDlg::StoreValues(CVersuch& record) {
  if (InTrackNoticeNeeded(data_.storedInTrack, data_.inTrack))
    platform::ShowMessageBox(TranslateString(5214,
                                             "Sie haben die Angabe, ob Probenahme im Werk oder im Gleis erfolgt, "
                                             "geändert.\nDamit die Änderung wirksam wird, müssen Sie den Dialog "
                                             "'Siebline' erneut aufrufen!"),
                             platform::MB_OK | platform::MB_ICONWARNING, "Pravik");
  return StoreBallastData(record, data_, Customers());
}

void CGrunddatenGSDlg::ApplyTakeover(const TakeoverFile& file) {
  ApplyBallastTakeover(file, data_, Customers(), GetTodayText());
}
